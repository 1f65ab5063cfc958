// The editor's zoom kept in the settings file, and the screen's factor from the desktop.
#include "platform/linux/zoom_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/screen_scale.h"
#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

TEST(ZoomSetting, KeptOnItsOwnLineWithTheOtherLinesLeftAlone) {
    TempFolder temp;
    const std::string conf = temp / "cfg/velmora/velmora.conf";
    // Neither the file nor its folder exists yet: reading gives 0, the value for no setting, and
    // the write below has to create both.
    EXPECT_EQ(readZoomSetting(conf.c_str()), 0);
    ASSERT_TRUE(writeZoomSetting(conf.c_str(), 150));
    EXPECT_EQ(readFile(conf), "EditorZoom=150\n");
    EXPECT_EQ(readZoomSetting(conf.c_str()), 150);

    writeFile(conf, "# mine\nEditorZoom=150\nLastFolder=/music\n");
    ASSERT_TRUE(writeZoomSetting(conf.c_str(), 200));
    // The old line is dropped and the new one appended, so the setting moves to the end while the
    // others keep their order.
    EXPECT_EQ(readFile(conf), "# mine\nLastFolder=/music\nEditorZoom=200\n");
    // A refused percentage must leave the stored 200 in place.
    EXPECT_FALSE(writeZoomSetting(conf.c_str(), 175));
    EXPECT_EQ(readZoomSetting(conf.c_str()), 200);
}

TEST(ZoomSetting, OnlyAWholeStepCounts) {
    TempFolder temp;
    const std::string conf = temp / "velmora.conf";
    // Blanks and a carriage return around the number are ignored, and the last of two lines wins.
    // The key is case sensitive, and digits alone do not suffice: 0150 is refused despite its
    // value.
    const std::pair<const char*, int> cases[] = {
        {"EditorZoom=200\n", 200},  {"EditorZoom= 150 \r\n", 150}, {"EditorZoom=100", 100},
        {"EditorZoom=175\n", 0},    {"EditorZoom=2\n", 0},         {"EditorZoom=150%\n", 0},
        {"EditorZoom=\n", 0},       {"editorzoom=200\n", 0},       {"EditorZoom=200\nEditorZoom=150\n", 150},
        {"EditorZoom=0150\n", 0},
    };
    for (const auto& [text, percent] : cases) {
        writeFile(conf, text);
        EXPECT_EQ(readZoomSetting(conf.c_str()), percent) << text;
    }
}

TEST(ScreenScale, GdkScaleFirstThenXftDpi) {
    // The factor is the dpi divided by 96, so 144 gives 1.5 and 192 gives 2. A whole positive gdk
    // value such as "2" wins over it, while "", "0" and "1.5" fall through to the dpi. The
    // resource name must begin its line, so MyApp.Xft.dpi does not count, and with nothing usable
    // the factor is 1.
    const struct {
        const char* gdk;
        const char* resources;
        double factor;
    } cases[] = {
        {nullptr, nullptr, 1.0},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\n", 1.5},
        {nullptr, "Xft.dpi: 192", 2.0},
        {nullptr, "Xft.dpi:\t96\n", 1.0},
        {nullptr, "Xft.dpi:\n", 1.0},
        {nullptr, "MyApp.Xft.dpi: 192\n", 1.0},
        {"2", "Xft.dpi:\t96\n", 2.0},
        {"", "Xft.dpi:\t144\n", 1.5},
        {"0", "Xft.dpi:\t144\n", 1.5},
        {"1.5", "Xft.dpi:\t192\n", 2.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(screenScaleFrom(c.gdk, c.resources), c.factor)
            << (c.gdk ? c.gdk : "(unset)") << " / " << (c.resources ? c.resources : "(none)");
}

}  // namespace
}  // namespace velmora::linux_platform
