// The builds that the guard must let through, run by the program in the test's folder, and the refusals that hold
// beside them, which only a throw-away root may try.

#include "ProjectText.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;
using testing::AllOf;
using testing::HasSubstr;

string Variable(const string& name, const string& value) {
  return Object("variable", "name = " + name + ";defaultvalue = \"" + value + "\"");
}

void WriteProject(const string& actions, const string& variables) {
  WriteTestFile(u"p.czp8", Object("project", Object("targets", Object("target", "name = Default;targetid = Default;" +
                                                                                    Object("rootaction", actions))) +
                                                 Object("variables", variables)));
}

TShellResult Czcmd(const string& environment = {}) { return Shell(environment + " " + Program() + "p.czp8"); }

/// What a folder holds: each entry by its path, a link with where it leads, a file with its text.
string Tree(const string& folder) {
  return Shell("cd '" + folder +
               "' && find . -mindepth 1 | LC_ALL=C sort | while read -r e; do if [ -L \"$e\" ]; then echo \"$e -> "
               "$(readlink \"$e\")\"; elif [ -f \"$e\" ]; then echo \"$e: $(cat \"$e\")\"; else echo \"$e/\"; fi; "
               "done")
      .Output;
}

/// A deploy tree as deploy tools make it, with `current` a link to the release, a home whose ".local" is a link, a
/// staging folder whose "lib" is a link into it, a build folder on another disk and a temporary folder that is a link.
const char* const Layout =
    "mkdir -p srv/releases/42/logs srv/releases/42/conf srv/releases/42/cache/old srv/releases/42/cache/keep in "
    "home dot/local/share stage/usr/lib disk/build tmp big/work && ln -s releases/42 srv/current && "
    "ln -s ../dot/local home/.local && ln -s usr/lib stage/lib && ln -s disk/build build && "
    "ln -s ../big/work tmp/work && echo a > srv/releases/42/cache/old/a.tmp && echo b > "
    "srv/releases/42/cache/old/b.txt "
    "&& echo k > srv/releases/42/cache/keep/k && echo c > srv/releases/42/conf/a.conf && echo app > in/app.conf && "
    "echo m > in/move.me && echo so > in/liba.so";

/// Every ordinary shape of a link on the way below a referenced folder runs, and makes, changes and removes what
/// it would with the path written out.
TEST(OrdinaryShapes, ALinkOnTheWayBelowAReferenceIsFollowed) {
  const string root = ToUtf8(TestFolder());
  const string variables =
      Variable("Root", root + "/srv") + Variable("Out", root + "/stage") + Variable("In", root + "/in");
  const string release = root + "/srv/releases/42";
  const struct {
    const char* Shape;
    string Action;
    string Folder;  // what is checked afterwards
    string Tree;
  } cases[] = {
      {"write to a text file",
       Object("action.textfile.write",
              "filename = \"%Root%/current/logs/deploy.log\";newcontent = deployed;createifnotexists = true"),
       release + "/logs", "./deploy.log: deployed\n"},
      {"copy into a folder below it",
       Object("action.file.copy", "filespec = \"%In%/app.conf\";target = \"%Root%/current/conf/\";targetisdir = true"),
       release + "/conf", "./a.conf: c\n./app.conf: app\n"},
      {"copy into the link itself",
       Object("action.file.copy", "filespec = \"%In%/app.conf\";target = \"%Root%/current/\";targetisdir = true"),
       release,
       "./app.conf: app\n./cache/\n./cache/keep/\n./cache/keep/k: k\n./cache/old/\n./cache/old/a.tmp: a\n"
       "./cache/old/b.txt: b\n./conf/\n./conf/a.conf: c\n./logs/\n"},
      {"create a folder", Object("action.directory.create", "fileordirectory = \"%Root%/current/cache/new\""),
       release + "/cache", "./keep/\n./keep/k: k\n./new/\n./old/\n./old/a.tmp: a\n./old/b.txt: b\n"},
      {"delete an old output",
       Object("action.directory.delete", "fileordirectory = \"%Root%/current/cache/old\";deletetree = true"),
       release + "/cache", "./keep/\n./keep/k: k\n"},
      {"delete files by a mask", Object("action.file.delete", "filespec = \"%Root%/current/cache/old/*.tmp\""),
       release + "/cache", "./keep/\n./keep/k: k\n./old/\n./old/b.txt: b\n"},
      {"write an ini file",
       Object("action.textfile.create", "newfilename = \"%Root%/current/conf/app.ini\"") +
           Object("action.ini.write",
                  "inifile = \"%Root%/current/conf/app.ini\";section = Build;valuename = Number;newvalue = 7"),
       release + "/conf", "./a.conf: c\n./app.ini: [Build]\r\nNumber=7\r\n"},
      {"copy a file set",
       Object("action.fileset.define",
              "filesetname = Conf;" +
                  Object("fileset", "basedirectory = \"%In%\";" +
                                        Object("fileset.patterns",
                                               "name = PATTERNLIST;" + Object("fileset.pattern", "item = \"*.conf\"")) +
                                        Object("fileset.patterns", "name = EXCLUDEPATTERNLIST"))) +
           Object("action.fileset.copy", "filesetname = Conf;destinationfolder = \"%Root%/current/conf\""),
       release + "/conf", "./a.conf: c\n./app.conf: app\n"},
      {"move a file", Object("action.file.move", "filespec = \"%In%/move.me\";target = \"%Root%/current/conf/moved\""),
       release + "/conf", "./a.conf: c\n./moved: m\n"},
      {"create a text file",
       Object("action.textfile.create", "newfilename = \"%Root%/current/logs/new.txt\";filecontents = made"),
       release + "/logs", "./new.txt: made\n"},
      {"clean a folder", Object("action.directory.clean", "directory = \"%Root%/current/cache\""), release + "/cache",
       ""},
      {"rename a file",
       Object("action.file.rename",
              "renamedir = false;sourcefile = \"%Root%/current/conf/a.conf\";newdirname = b.conf"),
       release + "/conf", "./b.conf: c\n"},
      {"a home whose .local is a link", Object("action.directory.create", "fileordirectory = \"%HOME%/.local/bin\""),
       root + "/dot/local", "./bin/\n./share/\n"},
      {"a staging folder whose lib is a link",
       Object("action.file.copy", "filespec = \"%In%/liba.so\";target = \"%Out%/lib/x/liba.so\";force = true"),
       root + "/stage/usr/lib", "./x/\n./x/liba.so: so\n"},
      {"a build folder on another disk",
       Object("action.directory.create", "fileordirectory = \"%!CZPROJECTDIR%/build/obj\""), root + "/disk/build",
       "./obj/\n"},
      {"a folder below the temporary one that is a link",
       Object("action.textfile.create", "newfilename = \"%TMPDIR%/work/out.txt\";filecontents = t"), root + "/big/work",
       "./out.txt: t\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Shape);
    ASSERT_EQ(Shell("rm -rf srv in home dot stage disk build tmp big && " + string(Layout)).Status, 0);
    WriteProject(each.Action, variables);
    const TShellResult result = Czcmd("HOME='" + root + "/home' TMPDIR='" + root + "/tmp'");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(Tree(each.Folder), each.Tree);
    EXPECT_EQ(Shell("readlink srv/current home/.local stage/lib build tmp/work").Output,
              "releases/42\n../dot/local\nusr/lib\ndisk/build\n../big/work\n");
  }
}

/// Below a link that reaches a folder other than the system's own, as "~/scratch" to "/scratch", "~/.cache" to
/// "/tmp", "compat" to the project's folder, "deps" to the one above it and "home" to the home, the build makes,
/// starts in and removes what the path written out does, one file in the folder that such a link reaches too, while
/// that folder itself is kept as it is when written out, and its refusal names the link.
TEST(OrdinaryShapes, BelowALinkToAFolderOfTheUsersTheBuildGoesOn) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /scratch/keep /home/u /tmp/job/myproj/sub out/old ../mylib/build && touch "
                    "/tmp/job/myproj/sub/a out/old/b ../mylib/build/c && ln -s /scratch /home/u/scratch && "
                    "ln -s /tmp /home/u/.cache && ln -s . compat && ln -s .. deps && ln -s /home/u home && touch "
                    "/home/u/f.txt keep.txt")
                  .Status,
              0);
    WriteProject(
        Object("action.directory.create", "fileordirectory = \"%HOME%/scratch/job/obj\";force = true") +
            Object("action.textfile.create", "newfilename = \"%HOME%/scratch/job/a.txt\";filecontents = a") +
            Object("action.program.run",
                   "programname = /bin/pwd;startindir = \"%HOME%/scratch/job/obj\";waitforcompletion = true;"
                   "captureoutput = true") +
            Object("action.directory.delete", "fileordirectory = \"%HOME%/.cache/job/myproj\";deletetree = true") +
            Object("action.directory.delete",
                   "fileordirectory = \"%!CZPROJECTDIR%/compat/out/old\";deletetree = true") +
            Object("action.directory.clean", "directory = \"%!CZPROJECTDIR%/deps/mylib/build\"") +
            Object("action.file.delete", "filespec = \"%!CZPROJECTDIR%/home/f.txt\"") +
            Object("action.file.delete", "filespec = \"%!CZPROJECTDIR%/compat/keep.txt\""),
        {});
    const TShellResult built = Czcmd("HOME=/home/u");
    EXPECT_EQ(built.Status, 0) << built.Output;
    EXPECT_THAT(built.Output, HasSubstr("\n        /scratch/job/obj\n"));
    EXPECT_EQ(Tree("/scratch") + Tree("/tmp/job") + Tree("out") + Tree("../mylib"),
              "./job/\n./job/a.txt: a\n./job/obj/\n./keep/\n./build/\n");
    EXPECT_NE(Shell("test -e /home/u/f.txt || test -e keep.txt").Status, 0);
    const string test = ToUtf8(TestFolder());
    const struct {
      string Action, Refusal;
    } refusals[] = {
        {Object("action.directory.clean", "directory = \"%HOME%/scratch\""),
         "\"/home/u/scratch\" on its way is a link to \"/scratch\", which reaches \"/scratch\", the root or a folder "
         "directly below it, which is kept. Operation not permitted"},
        {Object("action.directory.clean", "directory = \"%!CZPROJECTDIR%/compat\""),
         "\"" + test + "/compat\" on its way is a link to \".\", which reaches \"" + test +
             "\", the project's own folder, which is kept. Operation not permitted"},
        {Object("action.file.delete", "filespec = \"%!CZPROJECTDIR%/home/*\""),
         "\"" + test +
             "/home\" on its way is a link to \"/home/u\", which reaches \"/home/u\", a home, which is kept."},
    };
    for (const auto& each : refusals) {
      SCOPED_TRACE(each.Refusal);
      WriteProject(each.Action, {});
      const TShellResult refused = Czcmd("HOME=/home/u");
      EXPECT_EQ(refused.Status, 1) << refused.Output;
      EXPECT_THAT(refused.Output, HasSubstr(each.Refusal));
    }
    EXPECT_EQ(Tree("/scratch"), "./job/\n./job/a.txt: a\n./job/obj/\n./keep/\n");
    EXPECT_TRUE(TestPathExists(u"p.czp8"));
  });
}

/// An empty reference before a relative word leaves the relative path that it is, from the folder in which the build
/// started: a folder made, a value defined from it, an item of a list, a copy into it and its deletion.
TEST(OrdinaryShapes, AnEmptyReferenceBeforeARelativeWordLeavesARelativePath) {
  const string variables =
      Variable("Sub", "") + Variable("Pre", "") + Object("variable", "name = W") + Object("variable", "name = B");
  const struct {
    const char* Shape;
    string Actions;
    string Tree;
  } cases[] = {
      {"create a folder", Object("action.directory.create", "fileordirectory = \"%Sub%out\""),
       "./in/\n./in/f: f\n./out/\n"},
      {"a value defined from it",
       Object("action.variable.define",
              "czvariable = B;defaultvalue = \"%Pre%build\";expandexpressionbeforesetting = true") +
           Object("action.textfile.create",
                  "newfilename = \"%Sub%out/%B%.txt\";filecontents = b;createdirectory = true"),
       "./in/\n./in/f: f\n./out/\n./out/build.txt: b\n"},
      {"an item of a list",
       Object("action.text.iterate",
              "czvariable = W;listofitems = \"%Pre%alpha\";" +
                  Object("action.textfile.create", "newfilename = \"%W%.txt\";filecontents = a")),
       "./alpha.txt: a\n./in/\n./in/f: f\n"},
      {"a copy into it",
       Object("action.file.copy", "filespec = in/f;target = \"%Sub%out/\";targetisdir = true;force = true"),
       "./in/\n./in/f: f\n./out/\n./out/f: f\n"},
      {"its deletion",
       Object("action.directory.create", "fileordirectory = out/sub;force = true") +
           Object("action.directory.delete", "fileordirectory = \"%Sub%out\";deletetree = true"),
       "./in/\n./in/f: f\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Shape);
    ASSERT_EQ(Shell("rm -rf out in alpha.txt && mkdir in && echo f > in/f").Status, 0);
    WriteProject(each.Actions, variables);
    const TShellResult result = Czcmd();
    EXPECT_EQ(result.Status, 0) << result.Output;
    const string tree = Tree(".");
    EXPECT_EQ(tree.substr(0, tree.find("./p.cz")), each.Tree);
  }
}

/// A link on the way that reaches a folder that the guard keeps is refused as a lead that names that folder is,
/// naming the link and where it leads, and nothing of the system changes; written out, the same path is the user's
/// choice.
TEST(OrdinaryShapes, ALinkOnTheWayToAKeptFolderIsRefusedByName) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/p/in && echo new > /srv/p/in/hosts && ln -s /etc /srv/p/etc && ln -s / /srv/p/root "
                    "&& ln -s /root /srv/p/home")
                  .Status,
              0);
    // Each case touches /root/a.txt, which is looked at below.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/srv/p", "/root/a.txt"}); };
    const string before = state();
    const string variables = Variable("A", "/srv/p") + Variable("In", "/srv/p/in");
    const struct {
      const char* Shape;
      string Action;
      const char* Link;
      const char* Reaches;
    } cases[] = {
        {"write through a link to /etc",
         Object("action.textfile.write", "filename = \"%A%/etc/hosts\";newcontent = x;createifnotexists = true"), "etc",
         "/etc"},
        {"copy into a link to the root",
         Object("action.file.copy", "filespec = \"%In%/hosts\";target = \"%A%/root/etc/\";targetisdir = true"), "root",
         "/"},
        {"delete below a link to a home", Object("action.file.delete", "filespec = \"%A%/home/*.txt\""), "home",
         "/root"},
        {"clean through a link to /etc", Object("action.directory.clean", "directory = \"%A%/etc/ssl\""), "etc",
         "/etc"},
        {"move onto a link to /etc", Object("action.file.move", "filespec = \"%In%/hosts\";target = \"%A%/etc/hosts\""),
         "etc", "/etc"},
        {"write an ini file through a link to /etc",
         Object("action.ini.write", "inifile = \"%A%/etc/hosts\";section = S;valuename = V;newvalue = 1"), "etc",
         "/etc"},
        {"rename through a link to /etc",
         Object("action.file.rename", "renamedir = false;sourcefile = \"%A%/etc/hosts\";newdirname = hosts.old"), "etc",
         "/etc"},
        {"copy a file set through a link to /etc",
         Object("action.fileset.define",
                "filesetname = Hosts;" +
                    Object("fileset", "basedirectory = \"%In%\";" +
                                          Object("fileset.patterns",
                                                 "name = PATTERNLIST;" + Object("fileset.pattern", "item = \"*\"")) +
                                          Object("fileset.patterns", "name = EXCLUDEPATTERNLIST"))) +
             Object("action.fileset.copy",
                    "filesetname = Hosts;destinationfolder = \"%A%/etc/sub\";overwritemode = owOverwrite"),
         "etc", "/etc"},
        {"create a folder through a link to the root",
         Object("action.directory.create", "fileordirectory = \"%A%/root/etc/new\""), "root", "/"},
    };
    for (const auto& each : cases) {
      SCOPED_TRACE(each.Shape);
      Shell("touch /root/a.txt");
      WriteProject(each.Action, variables);
      const TShellResult result = Czcmd();
      EXPECT_EQ(result.Status, 1) << result.Output;
      EXPECT_THAT(result.Output, AllOf(HasSubstr("\"" + string(each.Link) + "\" on its way is a link to"),
                                       HasSubstr("which reaches \"" + string(each.Reaches) + "\""),
                                       HasSubstr("Operation not permitted")));
      EXPECT_EQ(Shell("test -e /root/a.txt").Status, 0);
      EXPECT_EQ(state(), before);
    }
    // Written out, a path through the link is the user's choice, as the system follows it.
    WriteProject(Object("action.textfile.create", "newfilename = /srv/p/etc/made;filecontents = m"), variables);
    EXPECT_EQ(Czcmd().Status, 0);
    EXPECT_EQ(Shell("cat /etc/made").Output, "m");
  });
}

}  // namespace
}  // namespace Norvik::Console
