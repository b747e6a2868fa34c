// The commands of the documents do on the demo array what the documents say.
#include <sstream>

#include <boost/algorithm/string/replace.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/wire/support/Array.h"
#include "tests/wire/support/Client.h"
#include "tests/wire/support/Pair.h"

using testing::HasSubstr;

namespace wire {
namespace {

namespace fs = std::filesystem;

const fs::path root = SOURCE_ROOT;

// The commands of a document's blocks, from the one that sets the server's address.
std::string commandsOf(const fs::path& document) {
    std::string commands;
    std::istringstream lines(readFile(document));
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("```") != std::string::npos) {
            inBlock = !inBlock;
        } else if (inBlock && (!commands.empty() || line.starts_with("U="))) {
            commands += line + "\n";
        }
    }
    return commands;
}

class Examples : public testing::Test {
protected:
    Array array{readFile(root / "docs/examples/demo-array.json")};
    Smisd smisd{array.state()};
    const std::string before = array.arrayctl({"show"});

    // What the commands write, in a directory that looks like the source tree.
    std::string outputOf(const fs::path& document) const {
        const smisd::test::TemporaryDirectory tree;
        fs::create_directory_symlink(root / "docs", tree.path / "docs");
        fs::create_directory_symlink(BUILD_ROOT, tree.path / "build");
        fs::create_directory(tree.path / "var");
        fs::create_directory_symlink(array.state(), tree.path / "var/demo");
        std::string commands = commandsOf(root / document);
        boost::replace_all(commands, "http://demo:PASSWORD@127.0.0.1:5988",
                           "http://127.0.0.1:" + std::to_string(smisd.port()));
        const Result result =
            run({"bash", "-e", "-c", "cd " + tree.path.string() + "\n" + commands});
        EXPECT_EQ(result.status, 0) << commands << result.out << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    }
};

TEST_F(Examples, OfTheReadmeExposeAVolumeAndHideItAgain) {
    const std::string output = outputOf("README.md");
    for (const char* expected :
         {"CreateStorageHardwareID: 0", "InstanceID=\"Ovrin:0D000004\"", "ExposePaths: 0",
          "LUN 7  rw  32 GiB  60014051A2B3C4D5E6F7A8B9C0D1E2F5  archive",
          "CIM_StorageVolume.CreationClassName=\"CIM_StorageVolume\",DeviceID=\"Ovrin:17000003\"",
          "HidePaths: 0", "DeleteStorageHardwareID: 0"}) {
        EXPECT_THAT(output, HasSubstr(expected));
    }
    EXPECT_EQ(array.arrayctl({"show"}), before);
}

TEST_F(Examples, ByCurlDoTheSame) {
    const std::string output = outputOf("docs/examples/README.md");
    const std::string done = "\"><VALUE>0</VALUE></RETURNVALUE>";
    std::string answers = output;
    boost::replace_all(answers, "\n", "");
    for (const char* expected :
         {"<METHODRESPONSE NAME=\"CreateStorageHardwareID\"><RETURNVALUE PARAMTYPE=\"sint32",
          "<METHODRESPONSE NAME=\"ExposePaths\"><RETURNVALUE PARAMTYPE=\"uint32",
          "<METHODRESPONSE NAME=\"HidePaths\"><RETURNVALUE PARAMTYPE=\"uint32",
          "<METHODRESPONSE NAME=\"DeleteStorageHardwareID\"><RETURNVALUE PARAMTYPE=\"sint32"}) {
        EXPECT_THAT(answers, HasSubstr(expected + done));
    }
    EXPECT_THAT(output, HasSubstr("LUN 7  rw  32 GiB  60014051A2B3C4D5E6F7A8B9C0D1E2F5  archive"));
    EXPECT_EQ(array.arrayctl({"show"}), before);
}

} // namespace
} // namespace wire
