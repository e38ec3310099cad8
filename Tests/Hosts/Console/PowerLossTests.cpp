// A power loss at any moment of a build: what the disk holds afterwards is what was flushed, and any part of what was
// written since. The builds run for real with the write recorder preloaded; the test then plays its log back as such a
// disk would, at many moments, and looks at what a user would find.

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "Support/Test.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;

/// One call that the recorder saw.
struct TRecord {
  char Kind{0};  // C create, W write, T truncate, S flush, R rename, U remove
  string Path, Target;
  int64_t At{0};  // where a write starts, or the size a truncation leaves
  string Bytes;
};

std::vector<TRecord> ReadRecords(const string& fileName) {
  std::ifstream log(fileName, std::ios::binary);
  const auto text = [&] {
    uint32_t length = 0;
    log.read(reinterpret_cast<char*>(&length), sizeof length);
    string bytes(length, '\0');
    log.read(bytes.data(), length);
    return bytes;
  };
  std::vector<TRecord> records;
  for (char kind; log.get(kind);) {
    TRecord& record = records.emplace_back(TRecord{.Kind = kind, .Path = text()});
    if (kind == 'R') record.Target = text();
    if (kind == 'W' || kind == 'T') log.read(reinterpret_cast<char*>(&record.At), sizeof record.At);
    if (kind == 'W') record.Bytes = text();
  }
  EXPECT_FALSE(log.bad()) << fileName;
  return records;
}

/// A file as the disk holds it: what was flushed, and the changes since, which a loss may keep, drop or tear.
struct TDiskFile {
  string Flushed;
  std::vector<const TRecord*> Pending;
};

enum class TLoss { Everything, Random };

void Apply(string& content, const TRecord& change, size_t kept = string::npos) {
  if (change.Kind == 'T') {
    content.resize(static_cast<size_t>(change.At));
    return;
  }
  const string bytes = change.Bytes.substr(0, kept);
  const size_t at = static_cast<size_t>(change.At);
  if (content.size() < at + bytes.size()) content.resize(at + bytes.size());
  content.replace(at, bytes.size(), bytes);
}

/// What `folder` holds after a power loss once the first `count` records had happened, written into `into`. The names
/// of files are the system's own journal, so they are taken as they came; the contents of each file are not.
void PlayBack(const string& before, const string& folder, std::span<const TRecord> records, TLoss loss,
              std::mt19937& random, const string& into) {
  namespace fs = std::filesystem;
  std::map<string, TDiskFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(before)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[folder + "/" + fs::relative(entry.path(), before).string()].Flushed.assign(
        std::istreambuf_iterator<char>(file), {});
  }
  for (const TRecord& record : records) {
    switch (record.Kind) {
      case 'C': files.try_emplace(record.Path); break;
      case 'W':
      case 'T': files[record.Path].Pending.push_back(&record); break;
      case 'S':
        if (const auto file = files.find(record.Path); file != files.end()) {
          for (const TRecord* change : file->second.Pending) Apply(file->second.Flushed, *change);
          file->second.Pending.clear();
        }
        break;
      case 'R':
        if (const auto file = files.find(record.Path); file != files.end()) {
          TDiskFile moved = std::move(file->second);
          files.erase(file);
          files[record.Target] = std::move(moved);
        }
        break;
      case 'U': files.erase(record.Path); break;
    }
  }
  fs::remove_all(into);
  for (auto& [path, file] : files) {
    string content = file.Flushed;
    for (const TRecord* change : file.Pending) {
      if (loss == TLoss::Everything) break;
      switch (random() % 3) {
        case 0: Apply(content, *change); break;
        case 1: Apply(content, *change, change->Bytes.size() / 1024 * 512); break;  // the first half of its sectors
        default: break;
      }
    }
    const fs::path target = into + "/" + fs::relative(path, folder).string();
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
  }
}

TEST(PowerLoss, LeavesEveryFinishedBuildTheProjectAndItsInformationWhole) {
  const string disk = ToUtf8(TestPath(u"disk"));
  WriteTestFile(u"disk/p.czp8", R"(project
begin
  targets
  begin
    target
    begin
      name = Default
      rootaction
      begin
        action.variable.set
        begin
          variablename = Kept
          newvalue = %Kept%x
        end
        action.forloop
        begin
          fromvalue = 1
          tovalue = 300
          action.variable.set
          begin
            variablename = Line
            newvalue = "line %Kept% of many, long enough to fill the pages of the archive with messages"
          end
        end
        action.saveproject
        begin
        end
      end
    end
  end
  variables
  begin
    variable
    begin
      name = Kept
      ispersistent = true
    end
    variable
    begin
      name = Line
    end
  end
end
)");
  const string environment = "XDG_CONFIG_HOME='" + disk + "/user' ";
  const string build = environment + "'" + ToUtf8(BinaryPath(u"czcmd")) + "' '" + disk + "/p.czp8' > /dev/null";
  ASSERT_EQ(Shell(build).Status, 0);
  ASSERT_EQ(Shell("cp -a disk before").Status, 0);
  const string recorded = environment + "CZ_RECORD_FOLDER='" + disk + "' CZ_RECORD_LOG='" + ToUtf8(TestPath(u"log")) +
                          "' LD_PRELOAD='" + ToUtf8(BinaryPath(u"TestPlugIns/WriteRecorder.so")) +
                          "' ASAN_OPTIONS=verify_asan_link_order=0 ";
  std::set<string> projects{ReadTestFile(u"disk/p.czp8")}, values{ReadTestFile(u"disk/p.czpInf")};
  std::vector<size_t> ends;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Shell(recorded + build.substr(environment.size())).Status, 0);
    ends.push_back(ReadRecords(ToUtf8(TestPath(u"log"))).size());
    projects.insert(ReadTestFile(u"disk/p.czp8"));
    values.insert(ReadTestFile(u"disk/p.czpInf"));
  }
  const std::vector<TRecord> records = ReadRecords(ToUtf8(TestPath(u"log")));
  ASSERT_GT(records.size(), 100u);

  const auto endedBuilds = [&](const string& folder) {
    return Shell("sqlite3 '" + folder +
                 "/p.czl8' 'pragma integrity_check; "
                 "select count(*) from CZBuildHistory where EndTime > 0'")
        .Output;
  };
  const string guaranteed = ToUtf8(TestPath(u"guaranteed")), lost = ToUtf8(TestPath(u"lost"));
  constexpr int Moments = 300;
  for (int moment = 0; moment <= Moments; ++moment) {
    const size_t count = records.size() * static_cast<size_t>(moment) / Moments;
    std::mt19937 random(static_cast<unsigned>(moment));
    const std::span<const TRecord> happened(records.data(), count);
    PlayBack(ToUtf8(TestPath(u"before")), disk, happened, TLoss::Everything, random, guaranteed);
    PlayBack(ToUtf8(TestPath(u"before")), disk, happened, TLoss::Random, random, lost);
    SCOPED_TRACE("after " + std::to_string(count) + " of " + std::to_string(records.size()) + " records");

    const string kept = endedBuilds(guaranteed), found = endedBuilds(lost);
    ASSERT_TRUE(kept.starts_with("ok\n") && found.starts_with("ok\n")) << kept << found;
    EXPECT_GE(std::stoi(found.substr(3)), std::stoi(kept.substr(3)));
    const int finished = 1 + static_cast<int>(std::ranges::count_if(ends, [&](size_t end) { return end <= count; }));
    EXPECT_GE(std::stoi(kept.substr(3)), finished) << "a build that had ended was not on the disk";
    EXPECT_TRUE(projects.contains(ReadTestFile(FromUtf8(lost + "/p.czp8"))));
    EXPECT_TRUE(values.contains(ReadTestFile(FromUtf8(lost + "/p.czpInf"))));
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace Norvik::Console
