/*
 * Builds the part of an action's page where the user picks a framework or SDK version and the
 * 64-bit tools. `DotNetToolGenericVersionFrame` names the page and leaves the fields to
 * `DotNetToolBaseFrame`, which asks the action for its tool type and for the versions it accepts.
 * The two radio buttons share the property `OverrideSDKDefault`, so the choice between default and
 * listed version is stored there.
 */
#include "Core/DotNet/FrameWorks.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

using enum TCZDotNetToolType;

Ui::TCheck& Use64Bit(TPageBuilder& page, StringView caption, StringView property) {
  Ui::TCheck& box = page.Check(caption, {});
  box.Name = property;
  // The property is a number here: 1 ticks the box and any other value clears it, while saving
  // writes 1 or 0.
  page.Bind({String(property), [&box](const Variant& stored) { box.SetChecked(stored.AsInteger() == 1); },
             [&box](const Variant&) { return Variant(box.IsChecked() ? 1 : 0); },
             [](const Variant& stored) { return Variant(1 - stored.AsInteger()); }});
  return box;
}

void DotNetToolBaseFrame(TPageBuilder& page) {
  auto& action = page.Subject<TCZDotNetAction>();
  const TCZDotNetToolType type = action.GetDotNetToolType();
  const bool isFramework = type == ttFramework;
  Ui::TGroup& panel = page.Section(isFramework ? u"Framework Version" : u"SDK version");
  panel.Name = u"pnlSDKVersion";
  // An action without a tool type still gets its fields, but in a hidden panel, so the bindings
  // exist either way.
  panel.Visible = type != ttNone;

  const String fallback = isFramework ? GetDefaultFrameworkVersion() : GetDefaultSDKVersion();
  String useDefault = isFramework ? u"Use default Framework version" : u"Use default SDK version";
  // The default may be installed and yet too old for this action. It then stays visible with a
  // note, but its radio button is disabled below.
  const bool isSupported = action.IsValidSDKVersion(fallback);
  if (fallback == NoVersion) {
    useDefault += u" (No SDKs were found)";
  } else {
    useDefault += u" (" + fallback + u")";
    if (!isSupported) useDefault += u" (Not a supported version for this action)";
  }

  std::vector<Ui::TItem> versions;
  const IDotNetFrameWorkInfoService& service = DotNetFrameWorkInfoService();
  for (int i = 0; i < service.GetInstalledFrameWorkCount(); ++i) {
    const Ref<ICZDotNetFrameWork> framework = service.GetFrameWork(i);
    // Only an SDK tool needs an SDK: a framework without one is left out for `ttSDK` and kept for
    // the other types.
    const bool hasTool = type != ttSDK || !framework->SDKLocation.empty();
    // The service can report one version more than once, and the list shows it a single time.
    const bool isListed = std::ranges::count(versions, framework->FrameWorkVersion, &Ui::TItem::Text) > 0;
    if (hasTool && !isListed && action.IsValidSDKVersion(framework->FrameWorkVersion))
      versions.emplace_back(framework->FrameWorkVersion);
  }

  // Assigned within the row before the list's handler copies it. Creating the list ahead of the
  // second radio button would make the handler keep a null pointer.
  Ui::TCheck* chosen = nullptr;
  page.Row([&] {
    Ui::TCheck& byDefault = page.Radio(u"OverrideSDKDefault", {useDefault, false});
    byDefault.Enabled = isSupported;
    chosen = &page.Radio(u"OverrideSDKDefault", {u"Use", true});
    Ui::TChoice& list = page.Choice({}, u"SDKVersion", versions);
    list.Name = u"cbSDKs";
    // Only a choice of the user picks the version: filling the list must not.
    list.OnClick += [chosen] { chosen->SetChecked(true); };
  });
  Use64Bit(page, u"Use 64-bit tools", u"Architecture");
}

void DotNetToolGenericVersionFrame(TPageBuilder& page) {
  const bool isFramework = page.Subject<TCZDotNetAction>().GetDotNetToolType() == ttFramework;
  page.Name(isFramework ? u"Framework Version" : u"SDK Version");
  DotNetToolBaseFrame(page);
}

}  // namespace Norvik::DotNetFrameWork
