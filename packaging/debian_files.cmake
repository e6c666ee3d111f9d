# Run at the end of the install: in CPack's staging install of the Debian package only, adds the
# changelog and the lintian overrides and compresses the manual pages and the changelog as Debian
# wants them. gzip -9n stores no name or time and keeps the file's own time, so that a rebuild of
# the package gives the same bytes.
if(NOT VELMIR_DEBIAN_PACKAGE)
  return()
endif()

# file(INSTALL) puts DESTDIR in front by itself; gzip needs the whole path.
set(prefix "${CMAKE_INSTALL_PREFIX}")
file(INSTALL "${velmir_packaging}/changelog" DESTINATION "${prefix}/${velmir_docdir}")
file(INSTALL "${velmir_packaging}/lintian-overrides"
     DESTINATION "${prefix}/${velmir_datadir}/lintian/overrides" RENAME velmir-tools)

set(root "$ENV{DESTDIR}${prefix}")

file(GLOB pages "${root}/${velmir_mandir}/man1/*.1")
foreach(file IN LISTS pages ITEMS "${root}/${velmir_docdir}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed: ${status}")
  endif()
endforeach()
