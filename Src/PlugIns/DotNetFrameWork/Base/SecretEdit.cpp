/*
 * Builds a password field whose property is stored encoded while the edit holds the decoded text.
 * The binding decodes on the way in and encodes on the way out, and it compares decoded texts to
 * see whether the user changed anything.
 */
#include "Platform/Crypto/CryptoUtils.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

Ui::TEdit& SecretEdit(TPageBuilder& page, StringView caption, StringView property) {
  Ui::TEdit& edit = page.Password(caption, {});
  edit.Name = property;
  page.Bind({String(property),
             [&edit](const Variant& stored) { edit.SetText(Crypto::DecodeSecret(stored.AsString())); },
             [&edit](const Variant& stored) -> std::optional<Variant> {
               // Without a change nothing is handed back, so the stored text stays as it is
               // instead of being encoded anew.
               if (edit.GetText() == Crypto::DecodeSecret(stored.AsString())) return std::nullopt;
               return Variant(Crypto::EncodeSecret(edit.GetText()));
             },
             [](const Variant& stored) {
               // Gives a value that always differs from the stored one once decoded: a stored
               // "Sample" gives "Other", anything else "Sample".
               return Variant(Crypto::DecodeSecret(stored.AsString()) == u"Sample" ? u"Other" : u"Sample");
             }});
  return edit;
}

}  // namespace Norvik::DotNetFrameWork
