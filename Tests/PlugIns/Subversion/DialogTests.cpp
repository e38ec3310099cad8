/*
 * Checks TXPPath directly, and the Subversion dialogs through scripted forms. A dialog test queues
 * with InNextForm what a user would do, then calls the function that opens the form. The queued
 * work runs inside that call, so its expectations see the form while it is open, and the returned
 * value shows what closing it made of the fields. Forms must be queued before the call, and
 * Script.Texts filled before the click that asks for a path.
 */
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"
#include "PlugIns/Subversion/Common/XPPath.h"
#include "PlugIns/Subversion/Dialogs/Dialogs.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Testing;
using namespace Ui;
using TWork = std::function<void(TForm&)>;

TEST(XPPath, MakesPathsRelativeToTheBaseAndBack) {
  TXPPath path;
  path.SetMetaCharacter(u'%');
  path.SetBasePath(u"/proj/");
  EXPECT_EQ(path.GetBasePath(), u"/proj/");
  // Case counts, so /PROJ lies beside /proj and not in it. Backslashes turn into slashes and a
  // trailing one is dropped. A drive or a leading variable has no way from the base and passes
  // through, while a path that is not rooted, or that climbs above the root, has no result.
  const std::pair<StringView, std::optional<String>> relative[] = {
      {u"/proj", u""},
      {u"/proj/a", u"a"},
      {u"/", u".."},
      {u"/PROJ/a", u"../PROJ/a"},
      {u"\\proj\\a\\b\\", u"a/b"},
      {u"/other/x", u"../other/x"},
      {u"C:\\x", u"C:/x"},
      {u"%Work%/a", u"%Work%/a"},
      {u"a/b", std::nullopt},
      {u"/../x", std::nullopt},
  };
  for (const auto& [from, to] : relative) EXPECT_EQ(path.RelativePath(from), to) << ToUtf8(from);
  // The way back resolves dots against the base: "../x" from /proj gives /x, but "../../x" would
  // leave the root and gives nothing.
  const std::pair<StringView, std::optional<String>> absolute[] = {
      {u"", u"/proj"},     {u"src/./lib", u"/proj/src/lib"}, {u"../x", u"/x"},
      {u"/a/../b", u"/b"}, {u"../../x", std::nullopt},
  };
  for (const auto& [from, to] : absolute) EXPECT_EQ(path.AbsolutePath(from), to) << ToUtf8(from);
  // An empty base means the root, so /a becomes plain "a".
  path.SetBasePath(u"");
  EXPECT_EQ(path.GetBasePath(), u"/");
  EXPECT_EQ(path.RelativePath(u"/a"), u"a");
  EXPECT_RAISES(EXPPath, path.SetBasePath(u"work"), u"TXPPath.SetBasePath(work): non-root path");
  EXPECT_RAISES(EXPPath, path.SetBasePath(u"/.."), u"TXPPath.SetBasePath(/..): invalid argument");
  // A base led by the meta character is accepted although it is not rooted, unlike "work" above.
  // It is joined as text, with the variable left unexpanded.
  path.SetBasePath(u"%Work%");
  EXPECT_EQ(path.AbsolutePath(u"a"), u"%Work%/a");
}

class Dialogs : public testing::Test {
 protected:
  // The work runs after this method has returned, hence the capture by copy. Of closeWith just the
  // view is copied, so its text must outlive the form, as a literal does. Empty work closes the
  // form untouched.
  void InNextForm(const TWork& work, StringView closeWith = u"OK") {
    Script.Forms.push_back([=](TForm& form) {
      if (work) work(form);
      Click(form, closeWith);
    });
  }

  TScriptedDialogs Script;
};

TEST_F(Dialogs, UrlBuilderGivesBackWhatItWasOpenedOn) {
  // A blank is written %%20 in the plain URLs, but stays a blank inside quotes for svn+ssh. Each
  // spelling has to survive being split into fields and composed again.
  for (const StringView url : {u"https://host/my%%20repo", u"\"svn+ssh://server/my repo\"", u"svn+rsh://h:99/r",
                               u"file:////srv/rep%%C3%%A9"}) {
    InNextForm({});
    EXPECT_EQ(GetSubversionURL(nullptr, url), url);
  }
  // Cancel gives no value at all, which a caller can tell from an empty URL.
  InNextForm({}, u"Cancel");
  EXPECT_EQ(GetSubversionURL(nullptr, u"svn://h/r"), std::nullopt);
}

TEST_F(Dialogs, UrlBuilderComposesFromItsFields) {
  InNextForm([](TForm& form) {
    form.Find<TChoice>(u"Method").Choose(3);
    form.Find<TEdit>(u"Host name").Type(u"server");
    form.Find<TEdit>(u"Path").Type(u"my repo");
    EXPECT_EQ(form.Find<TLabel>(u"Connection").Caption, u"svn://server/my%%20repo");
    EXPECT_FALSE(form.Find(u"Tunnel").IsEnabled());
    // The two tunnel boxes exclude each other. Checking the custom one clears SSH, and until a
    // tunnel is named the URL falls back to plain svn, with the blank as %%20 again.
    Click(form, u"Use SSH tunnel");
    EXPECT_EQ(form.Find<TLabel>(u"Connection").Caption, u"\"svn+ssh://server/my repo\"");
    Click(form, u"Use custom tunnel");
    EXPECT_FALSE(form.Find<TCheck>(u"Use SSH tunnel").IsChecked());
    EXPECT_EQ(form.Find<TLabel>(u"Connection").Caption, u"svn://server/my%%20repo");
    form.Find<TEdit>(u"Tunnel").Type(u"rsh");
    form.Find<TNumber>(u"Port").Type(3691);
  });
  EXPECT_EQ(GetSubversionURL(nullptr, u""), u"svn+rsh://server:3691/my%%20repo");

  // "file" needs no host, and browses for the path; leaving it clears "localhost".
  InNextForm([this](TForm& form) {
    auto& host = form.Find<TEdit>(u"Host name");
    EXPECT_EQ(host.GetText(), u"h");
    form.Find<TChoice>(u"Method").Choose(0);
    EXPECT_EQ(host.GetText(), u"localhost");
    EXPECT_FALSE(host.IsEnabled());
    // The port 5 of the opened URL is reset along with the host, as a file URL has neither.
    EXPECT_EQ(form.Find<TNumber>(u"Port").GetValue(), 0);
    Script.Texts = {u"/srv/r"};
    Click(form, u"Browse...");
    form.Find<TChoice>(u"Method").Choose(1);
    EXPECT_EQ(host.GetText(), u"");
  });
  // The script clicks OK, yet no URL comes back: the form ends on method 1 with an empty host.
  EXPECT_EQ(GetSubversionURL(nullptr, u"svn://h:5/x"), std::nullopt);
  EXPECT_THAT(Script.Shown, testing::Contains(u"Select Repository Path"));
}

TEST_F(Dialogs, UrlListLoadsAndJoinsQuotedItems) {
  const StringView urls = u"\"file:///srv/my repo\" https://host/r";
  InNextForm([](TForm& form) {
    auto& items = form.Find<TTable>(u"Items");
    // The quotes just keep an item with a blank together in the joined text; the table holds it
    // without them. Joining puts them back round that item alone.
    EXPECT_EQ(items.GetLines(), (TStringList{u"file:///srv/my repo", u"https://host/r"}));
    EXPECT_EQ(form.Find<TEdit>(u"Entry").GetText(), u"file:///srv/my repo");
  });
  EXPECT_EQ(GetSubversionURLs(nullptr, urls), urls);

  InNextForm([](TForm& form) {
    auto& items = form.Find<TTable>(u"Items");
    auto& entry = form.Find<TEdit>(u"Entry");
    // This differs from the second item in case alone and counts as a duplicate, so it can neither
    // be added nor replace an item.
    entry.Type(u"HTTPS://HOST/R");
    EXPECT_FALSE(form.Find(u"&Add").IsEnabled());
    EXPECT_FALSE(form.Find(u"&Replace").IsEnabled());
    entry.Type(u"no url");
    EXPECT_FALSE(form.Find(u"&Add").IsEnabled());
    entry.Type(u"%Repo%/x");
    EXPECT_FALSE(form.Find(u"URL...").IsEnabled());
    entry.Type(u" svn://s/a ");
    Click(form, u"&Add");
    EXPECT_EQ(items.GetIndex(), 2);
    Click(form, u"Up");
    EXPECT_EQ(items.GetIndex(), 1);
    form.Modifiers = {TModifier::Ctrl};
    items.ReleaseKey(TKey::Up);
    EXPECT_EQ(items.GetIndex(), 0);
    entry.Type(u"svn://s/b");
    Click(form, u"&Replace");
    items.ClickRows({2});
    Click(form, u"&Delete");
    EXPECT_EQ(items.GetIndex(), 1);
  });
  EXPECT_EQ(GetSubversionURLs(nullptr, urls), u"svn://s/b \"file:///srv/my repo\"");

  InNextForm(
      [](TForm& form) {
        // Deleting the sole item empties the list, and an empty list cannot be confirmed.
        Click(form, u"&Delete");
        EXPECT_FALSE(form.Find(u"OK").IsEnabled());
      },
      u"Cancel");
  EXPECT_EQ(GetSubversionURLs(nullptr, u"svn://s/a"), std::nullopt);
}

TEST_F(Dialogs, PathListStoresChosenPathsRelativeToTheWorkingFolder) {
  InNextForm([this](TForm& form) {
    auto& entry = form.Find<TEdit>(u"Entry");
    for (const auto& [chosen, stored] :
         {std::pair{u"/work/src/lib", u"src/lib"}, {u"/other", u"../other"}, {u"C:\\x", u"C:/x"}}) {
      Script.Texts = {chosen};
      Click(form, u"Folder...");
      EXPECT_EQ(entry.GetText(), stored);
    }
    // Adds the last path of the loop, C:/x. The %Src% typed afterwards is never added, so it is
    // missing from the result.
    Click(form, u"&Add");
    EXPECT_FALSE(form.Find(u"File...").IsEnabled());
    entry.Type(u"%Src%");
    EXPECT_FALSE(form.Find(u"Folder...").IsEnabled());
  });
  EXPECT_EQ(GetSubversionPaths(u"\"my dir\"", u"/work", TPathDialogType::pdtFolders, nullptr), u"\"my dir\" C:/x");

  // pdtBoth would allow either button, but a path cannot be made relative to an unexpanded %Work%,
  // so both are disabled.
  InNextForm([this](TForm& form) {
    EXPECT_FALSE(form.Find(u"Folder...").IsEnabled());
    EXPECT_FALSE(form.Find(u"File...").IsEnabled());
  });
  EXPECT_EQ(GetSubversionPaths(u"a", u"%Work%", TPathDialogType::pdtBoth, nullptr), u"a");
}

TEST_F(Dialogs, FolderDialogIsRelativeToTheWorkingFolder) {
  InNextForm([this](TForm& form) {
    Script.Texts = {u"/work/out"};
    Click(form, u"Browse...");
  });
  EXPECT_EQ(GetSubversionFolder(u"x", nullptr, u"/work"), u"out");
  // No form is queued here: the working folder is refused with an exception instead of a dialog.
  EXPECT_RAISES(EXPPath, GetSubversionFolder(u"x", nullptr, u"work"), u"TXPPath.SetBasePath(work): non-root path");
}

TEST_F(Dialogs, RevisionDialogPicksKeywordsNumbersAndDates) {
  // Queues the form before opening it, so that each case below fits in one expression.
  const auto picked = [this](StringView current, const TWork& work = {}, StringView closeWith = u"OK") {
    InNextForm(work, closeWith);
    return GetRevision(current);
  };
  EXPECT_EQ(picked(u" head "), u"HEAD");
  EXPECT_EQ(picked(u"{2015-03-09}",
                   [](TForm& form) {
                     EXPECT_TRUE(form.Find<TCheck>(u"Date").IsChecked());
                     EXPECT_EQ(form.Find<TEdit>(u"Day").GetText(), u"2015-03-09");
                     EXPECT_FALSE(form.Find(u"Number").IsEnabled());
                   }),
            u"{2015-03-09}");
  // There is no month 13, yet the text in braces comes back as it was given.
  EXPECT_EQ(picked(u"{2015-13-40}"), u"{2015-13-40}");
  EXPECT_EQ(picked(u"41"), u"41");
  // Unlike the URL dialogs, Cancel here returns the revision that was passed in.
  EXPECT_EQ(picked(u"41", {}, u"Cancel"), u"41");
  EXPECT_EQ(picked(u"41",
                   [](TForm& form) {
                     // A blank number disables OK. Choosing a keyword makes the form valid again,
                     // so the closing click gives PREV.
                     form.Find<TEdit>(u"Number").Type(u" ");
                     EXPECT_FALSE(form.Find(u"OK").IsEnabled());
                     Click(form, u"PREV revision just before committed");
                   }),
            u"PREV");
}

}  // namespace
}  // namespace Norvik::SubversionPackage
