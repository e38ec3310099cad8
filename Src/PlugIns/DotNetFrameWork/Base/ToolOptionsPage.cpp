/*
 * Adds a section to an options page with one path field and file button per tool. A field shows
 * what `TCZToolLocationOptions::Location` gives, be it stored or found by a search, and remembers
 * that text so that saving can tell a path the user typed from one that was merely shown.
 */
#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

void ToolLocations(TPageBuilder& page, StringView heading, std::initializer_list<TToolLocation> tools,
                   StringView title) {
  // The bindings keep a reference to this object, so it has to outlive the page's use of them.
  auto& options = page.Subject<TCZToolLocationOptions>();
  page.Section(heading);
  for (const TToolLocation& tool : tools) {
    Ui::TEdit& edit = page.Text(tool.Caption, {});
    edit.Name = tool.Property;
    page.AddFileButton(edit, {.Title = title, .Filter = tool.Filter});
    // What a search found is shown, and stays a search's until the user types another path.
    const auto shown = std::make_shared<String>();
    // Both functions run after this loop has moved on, so they share `shown` through a counted
    // pointer and hold their own copy of the property's name.
    page.Bind({String(tool.Property),
               [&edit, &options, shown, property = String(tool.Property)](const Variant&) {
                 *shown = options.Location(property);
                 edit.SetText(*shown);
               },
               [&edit, shown](const Variant&) -> std::optional<Variant> {
                 // A found path that the user leaves alone is not stored, so a later search can
                 // find another. Clearing the field does store an empty text, which makes
                 // `Location` search again.
                 if (edit.GetText() == *shown) return std::nullopt;
                 return Variant(edit.GetText());
               },
               [](const Variant& stored) { return Variant(stored.AsString() == u"Sample" ? u"Other" : u"Sample"); }});
  }
}

}  // namespace Norvik::DotNetFrameWork
