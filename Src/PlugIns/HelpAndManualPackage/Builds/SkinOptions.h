#pragma once

// The skin options of the help formats that have skins: the names that the list of include options shows, and the codes
// that the parameters file gives Help & Manual in their place.

#include "Platform/Rtl/String.h"

namespace Norvik::HelpAndManualPackage {

struct TSkinOption {
  StringView Name, Code;
};

/// In the order in which the list shows them.
inline constexpr TSkinOption SkinOptions[] = {
    {u"3-frame layout", u"OPT_3FRAME"},        {u"Breadcrumb trail", u"OPT_BREADTRAIL"},
    {u"Feedback button", u"OPT_FB"},           {u"Print button", u"OPT_PRINT"},
    {u"Toggle toggles button", u"OPT_TOGGLE"}, {u"WebHelp subtitle", u"OPT_SUBTITLE"},
    {u"URL link display", u"OPT_URL"},         {u"Auto-TOC", u"OPT_ATOC"},
    {u"Sortable tables", u"OPT_SORTABLE"},     {u"Show/Hide Navigation Pane button", u"OPT_TOGTOC"},
};

}  // namespace Norvik::HelpAndManualPackage
