#pragma once

#include <string>

#include "loader/banner.h"

namespace loadertest {

// The start-up box the loader writes before it looks at its command line.
inline std::string startUpBanner() {
    return loader::boxTop() + "\n" + loader::boxRow(" VELMIR Plus               Version 2.2(P) ") +
           "\n" + loader::boxRow(" Velmir Devices Ltd.   (C) 1999") + "\n" +
           loader::boxRow(" www.velmir.example     Set Delay Program ") + "\n" +
           loader::boxBottom() + "\n";
}

// The editor's screen clear and its eight-line box.
inline std::string editorBanner() {
    return "\f" + loader::boxTop() + "\n" +
           loader::boxRow("     EDIT VELMIR Plus      Version 2.0(D) ") + "\n" +
           loader::boxRow(" Velmir Devices Ltd.   (C) 1999") + "\n" + loader::boxRow("") + "\n" +
           loader::boxRow("  E [Address]               :Enter Data   ") + "\n" +
           loader::boxRow("  F [Start] [End] [Data]    :Fill Data    ") + "\n" +
           loader::boxRow("  (.)                       :Exit         ") + "\n" +
           loader::boxBottom() + "\n";
}

}  // namespace loadertest
