#!/usr/bin/env bash
# The bash completion scripts, driven through readline in an interactive bash inside tmux: each
# case types a command line, asks readline to insert every completion it would offer (M-*, or Tab
# for the one it would complete) and reads the line back through a key bound to a shell command.
# So bash itself splits the words (blanks, quotes, --option=value) as it does for a user.
# Usage: completion_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
if ! command -v tmux >/dev/null; then
    # The reason on the line after "Skipped", as GoogleTest gives it; 77 tells ctest.
    printf '%s: Skipped\n%s\n' "$0" "tmux is not installed"
    exit 77
fi
scratch=$(mktemp -d)
socket=$scratch/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
lines=$scratch/lines.txt
failures=0

mkdir "$scratch/files" "$scratch/files/sub"
(cd "$scratch/files" && touch a.hex b.S19 c.ihx d.bin e.txt firmware.out 'my rom.bin')

cat >"$scratch/bashrc" <<RC
PS1='\$ '
source "$source_dir/completion/vload"
source "$source_dir/completion/binedit"
source "$source_dir/completion/hexconv"
# Ctrl T writes the line as it stands and clears it.
bind -x '"\C-t": printf "%s\n" "\$READLINE_LINE" >>"$lines"; READLINE_LINE='
echo ready >>"$lines"
RC
tmux -S "$socket" new-session -d -x 200 -y 50 -c "$scratch/files" \
    env -i PATH="$PATH" HOME="$scratch" TERM=xterm LC_ALL=C INPUTRC=/dev/null \
    bash --noprofile --rcfile "$scratch/bashrc" -i

# Waits until the lines file holds N lines (bash has started, or a case's line came back).
wait_for_lines() {
    local n=$1 tries
    for ((tries = 0; tries < 600; tries++)); do
        [ -f "$lines" ] && [ "$(wc -l <"$lines")" -ge "$n" ] && return 0
        sleep 0.05
    done
    echo "FAIL: no answer from bash after line $n" >&2
    exit 1
}
wait_for_lines 1
count=1

# expect KEY TYPED EXPECTED: types TYPED, presses KEY, and compares the line with EXPECTED.
expect() {
    local key=$1 typed=$2 expected=$3
    tmux -S "$socket" send-keys -l "$typed"
    tmux -S "$socket" send-keys "$key" C-t
    count=$((count + 1))
    wait_for_lines "$count"
    local got
    got=$(sed -n "${count}p" "$lines")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '$typed' $key -> '$got', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
}
# all TYPED EXPECTED: every completion inserted (M-*); all TYPED alone: none is offered.
all() { expect 'M-*' "$1" "${2:-$1}"; }

delays="-00 -01 -02 -03 -04 -05 -06 -07 -08 -09"
all 'vload2 --' 'vload2 --board --check --chip --cpu --delta --help --strict --version --watch '
all 'vload2 a.hex h --check --chip ' 'vload2 a.hex h --check --chip 27128 2716 27256 2732 2764 6116 62256 6264 '
all 'vload2 a.hex h --check --chip=2' 'vload2 a.hex h --check --chip=27128 2716 27256 2732 2764 '
all 'vload2 a.hex h --check --board ' 'vload2 a.hex h --check --board 32 8 '
all 'vload2 a.hex h --check --cpu 6' 'vload2 a.hex h --check --cpu 6502 6800 6809 '
# The values of --chip, --board and --cpu, given either way, are no DOS words.
all 'vload2 --chip 2764 --cpu=z80 a.hex ' 'vload2 --chip 2764 --cpu=z80 a.hex h o s '
all 'vload2 a.hex h --w' 'vload2 a.hex h --watch '
all 'vload2 a.hex h 0000 --watch --delta ' "vload2 a.hex h 0000 --watch --delta $delays e o "
all 'vload2 a.hex --v' 'vload2 a.hex --version '
all 'vload2 a.hex h --ch' 'vload2 a.hex h --check --chip '
all 'vload2 --strict a.hex h 0000 ' "vload2 --strict a.hex h 0000 $delays e o "
# The usual extensions and folders; never the name with a blank; any file when none fits.
all 'vload2 ' 'vload2 a.hex b.S19 c.ihx d.bin sub '
all 'vload2 fir' 'vload2 firmware.out '
all 'vload2 my'
all 'vload2 /' 'vload2 / /P '
all 'vload2 a.hex ' 'vload2 a.hex h o s '
all 'vload2 --help a.hex ' 'vload2 --help a.hex h o s '
all 'vload2 a.hex h ' "vload2 a.hex h $delays 0000 "
all 'vload2 a.hex h 0000 ' "vload2 a.hex h 0000 $delays e o "
all 'vload2 a.hex h 0000 e -05' 'vload2 a.hex h 0000 e -05 '
all 'vload3 / ' "vload3 / $delays "
all 'vload1 /P -0' "vload1 /P $delays "
all 'vload1 /abs/path.hex ' 'vload1 /abs/path.hex h o s '
all 'vload2 --check=x a.hex ' 'vload2 --check=x a.hex h o s '
all 'vload2 -- --odd ' 'vload2 -- --odd h o s '

# A name with a blank stays one word, typed plainly, escaped or quoted.
expect Tab 'binedit my' 'binedit my\ rom.bin '
expect Tab 'binedit my\ r' 'binedit my\ rom.bin '
expect Tab "binedit 'my r" "binedit 'my rom.bin' "
all 'binedit ' 'binedit a.hex b.S19 c.ihx d.bin e.txt firmware.out my\ rom.bin sub '
all 'binedit d.bin '
all 'binedit --help d.bin '
all 'binedit d.bin --' 'binedit d.bin --help --version '

all 'hexconv ' 'hexconv a.hex b.S19 c.ihx sub '
all 'hexconv a.hex ' 'hexconv a.hex d.bin my\ rom.bin sub '
all 'hexconv a.hex d.bin ' 'hexconv a.hex d.bin I M T '
all 'hexconv a.hex d.bin I '
all 'hexconv a.hex --ch' 'hexconv a.hex --check --chip '
all 'hexconv --fi' 'hexconv --fill '
all 'hexconv --fill ' 'hexconv --fill 00 FF '
all 'hexconv --fill=' 'hexconv --fill=00 FF '
all 'hexconv --fill=F' 'hexconv --fill=FF '
# The value of --fill, given either way, is no DOS word.
all 'hexconv --fill FF --strict a.hex d.bin ' 'hexconv --fill FF --strict a.hex d.bin I M T '
all 'hexconv --fill=FF a.hex ' 'hexconv --fill=FF a.hex d.bin my\ rom.bin sub '
all 'hexconv --fill=FF a.hex d.bin ' 'hexconv --fill=FF a.hex d.bin I M T '
all 'hexconv --chip 6' 'hexconv --chip 6116 62256 6264 '
all 'hexconv --cpu=8' 'hexconv --cpu=8051 8080 8085 '
all 'hexconv --board 8 --chip 2764 --cpu 6809 a.hex ' 'hexconv --board 8 --chip 2764 --cpu 6809 a.hex d.bin my\ rom.bin sub '

[ "$failures" -eq 0 ] || exit 1
