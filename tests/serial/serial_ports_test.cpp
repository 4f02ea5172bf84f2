#include "link/serial/serial_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/serial/serial_connector.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A /dev and a /sys/class/tty of our own: nothing here is a real port.
class FakeSystem : public ::testing::Test {
  protected:
    FakeSystem() {
        root = fs::temp_directory_path() /
               ("qv_serial_ports_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        roots = {root / "dev", root / "sys"};
        fs::create_directories(roots.dev);
        fs::create_directories(roots.sysTty);
    }
    ~FakeSystem() override { fs::remove_all(root); }

    void Node(const std::string& name) { std::ofstream(roots.dev / name) << ""; }
    // A ttyS entry: `device` says whether the kernel ties it to a device, `type` is the UART type
    // it reports (none when empty), `driver` the device's driver.
    void Uart(const std::string& name, bool device, const std::string& type,
              const std::string& driver = "port") {
        Node(name);
        const fs::path sys = roots.sysTty / name;
        fs::create_directories(sys);
        if (device) {
            fs::create_directories(root / "drivers" / driver);
            fs::create_directories(sys / "device");
            fs::create_symlink(root / "drivers" / driver, sys / "device" / "driver");
        }
        if (!type.empty()) std::ofstream(sys / "type") << type << "\n";
    }
    std::string Dev(const std::string& name) const { return (roots.dev / name).string(); }

    fs::path root;
    SerialPortRoots roots;
};

TEST_F(FakeSystem, ListsAdaptersBluetoothAndRealUartsInNaturalOrder) {
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "rfcomm1", "tty0", "tty12",
                             "console", "ttyUSB", "ttyUSBx1", "ptmx"}) {
        Node(name);
    }
    Uart("ttyS0", true, "0");               // the kernel found no UART
    Uart("ttyS1", true, "4");               // a 16550A
    Uart("ttyS2", false, "");               // no device behind it
    Uart("ttyS10", true, "4");              // sorts after ttyS2 and ttyS1
    Uart("ttyS3", true, "", "serial8250");  // no type to read, the placeholder driver
    Uart("ttyS4", true, "", "other_uart");  // no type to read, a real driver
    fs::create_symlink(roots.dev / "ttyUSB2", roots.dev / "ttyUSB3");   // the same device
    fs::create_symlink(roots.dev / "ttyUSB99", roots.dev / "ttyUSB7");  // a link to nothing

    EXPECT_EQ(ListSerialPorts(roots),
              (std::vector<std::string>{Dev("rfcomm1"), Dev("ttyACM0"), Dev("ttyS1"), Dev("ttyS4"),
                                        Dev("ttyS10"), Dev("ttyUSB2"), Dev("ttyUSB10")}));
}

// The port that is the system's console (on many servers and virtual machines ttyS0) is never
// walked: the link would write its frames to the console and take keystrokes for replies. A link
// under another name that leads to it is left out too.
TEST_F(FakeSystem, LeavesOutThePortsThatAreTheConsole) {
    Uart("ttyS0", true, "4");
    Uart("ttyS1", true, "4");
    Node("ttyUSB0");
    Node("ttyUSB1");
    fs::create_symlink(roots.dev / "ttyUSB1", roots.dev / "ttyACM3");
    fs::create_directories(roots.sysTty / "console");
    std::ofstream(roots.sysTty / "console" / "active") << "tty0 ttyS0 ttyUSB1\n";

    EXPECT_EQ(ActiveConsoles(roots), (std::vector<std::string>{"tty0", "ttyS0", "ttyUSB1"}));
    EXPECT_EQ(ListSerialPorts(roots), (std::vector<std::string>{Dev("ttyS1"), Dev("ttyUSB0")}));

    // Without a console entry nothing is left out.
    fs::remove_all(roots.sysTty / "console");
    EXPECT_TRUE(ActiveConsoles(roots).empty());
    EXPECT_EQ(ListSerialPorts(roots), (std::vector<std::string>{Dev("ttyACM3"), Dev("ttyS0"),
                                                                Dev("ttyS1"), Dev("ttyUSB0")}));
}

TEST_F(FakeSystem, NoPortsAndNoFoldersGiveAnEmptyList) {
    fs::remove_all(roots.sysTty);
    EXPECT_TRUE(ListSerialPorts(roots).empty());
    EXPECT_TRUE(ListSerialPorts({root / "missing", root / "missing"}).empty());
}

TEST(NaturalOrder, ComparesNumbersByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    for (const Case& c :
         {Case{"ttyS2", "ttyS10", true}, Case{"ttyS10", "ttyS2", false},
          Case{"ttyS1", "ttyS1", false}, Case{"ttyACM9", "ttyUSB0", true},
          Case{"ttyS", "ttyS0", true}, Case{"ttyS01", "ttyS1", true},
          Case{"ttyS1", "ttyS01", false}, Case{"a99999999999999999999", "a1", false}}) {
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

// A list naming the same port twice (or by another spelling) keeps the first, in order.
TEST(DistinctPortList, KeepsTheFirstOfEachDevice) {
    EXPECT_EQ(DistinctPorts({"/dev/pts/3", "/dev/pts/1", "/dev/pts/3", "/dev/pts/../pts/1"}),
              (std::vector<std::string>{"/dev/pts/3", "/dev/pts/1"}));
}

TEST(SerialTargetText, PathAndOptionalBitRate) {
    struct Case {
        const char* text;
        bool ok;
        std::string path;
        std::optional<std::int32_t> baud;
    };
    for (const Case& c :
         {Case{"/dev/ttyUSB0", true, "/dev/ttyUSB0", std::nullopt},
          Case{"/dev/pts/4@128000", true, "/dev/pts/4", 128000},
          Case{"/dev/rfcomm0@9600", true, "/dev/rfcomm0", 9600}, Case{"", false, "", std::nullopt},
          Case{"@9600", false, "", std::nullopt}, Case{"/dev/ttyS1@", false, "", std::nullopt},
          Case{"/dev/ttyS1@0", false, "", std::nullopt},
          Case{"/dev/ttyS1@-5", false, "", std::nullopt},
          Case{"/dev/ttyS1@fast", false, "", std::nullopt},
          Case{"/dev/ttyS1@99999999999", false, "", std::nullopt}}) {
        std::string error;
        const auto target = ParseSerialTarget(c.text, error);
        ASSERT_EQ(target.has_value(), c.ok) << c.text;
        if (target) {
            EXPECT_EQ(target->path, c.path);
            EXPECT_EQ(target->baudRate, c.baud);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace qv
