/*
 * Checks the readers that turn the JSON arguments of a tool call into typed values, and the
 * builders that write the JSON schemas describing such arguments. A reader takes the whole
 * arguments value and a key, and gives nullopt for a missing argument, a typed value for a good
 * one, or an MCPToolError whose message names the key. The tests parse literal JSON with args and
 * hand the calls that must throw to failure, which returns the message so its exact text can be
 * compared.
 */
#include "MCPTestSupport.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolColor.h"
#include "mcp/MCPToolSchema.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tolvo {
namespace {

using namespace MCPTools;

using test::failure;

// A document that is not an object, such as [1], can be passed too, which the first test relies
// on.
JSONValue args(const char* json) { return JSONValue::decode(json); }

TEST(MCPToolArguments, MissingNullAndNonObjectArgumentsReadAsMissing)
{
    // Five ways to be missing: no such key, a null value, and arguments that are null, an array or
    // a string. The last string equals the key and still finds nothing.
    for (const JSONValue& arguments : { args("{}"), args(R"({"x":null})"), args("null"), args("[1]"), args("\"x\"") }) {
        EXPECT_EQ(numberArgument(arguments, "x", 0, 1), std::nullopt);
        EXPECT_EQ(colorArgument(arguments, "x"), std::nullopt);
        EXPECT_EQ(nonEmptyString(arguments, "x"), std::nullopt);
        EXPECT_EQ(absolutePath(arguments, "x"), std::nullopt);
        EXPECT_EQ(weightArgument(arguments, "x"), std::nullopt);
        EXPECT_EQ(boolArgument(arguments, "x"), std::nullopt);
    }
    // Null counts as not given, but false is a value and is kept.
    EXPECT_EQ(givenArgumentNames(args(R"({"b":1,"a":null,"c":false})")), (std::vector<std::string> { "b", "c" }));
}

TEST(MCPToolArguments, StringReadersTreatOtherTypesAsMissing)
{
    // The string "true" is not converted to a boolean. These readers ignore a wrong type, while
    // numberArgument raises an error for one.
    const JSONValue arguments = args(R"({"color":5,"name":true,"path":[],"weight":{},"flag":"true"})");
    EXPECT_EQ(colorArgument(arguments, "color"), std::nullopt);
    EXPECT_EQ(nonEmptyString(arguments, "name"), std::nullopt);
    EXPECT_EQ(absolutePath(arguments, "path"), std::nullopt);
    EXPECT_EQ(weightArgument(arguments, "weight"), std::nullopt);
    EXPECT_EQ(boolArgument(arguments, "flag"), std::nullopt);
}

TEST(MCPToolArguments, NumbersAreCheckedInSinglePrecision)
{
    // Both bounds are inclusive: 64 and 8192 pass.
    EXPECT_EQ(numberArgument(args(R"({"width":64})"), "width", 64, 8192), 64.0f);
    EXPECT_EQ(numberArgument(args(R"({"width":8192})"), "width", 64, 8192), 8192.0f);
    // The double 0.6 differs from 0.6f, so this holds only because the value is narrowed to float.
    EXPECT_EQ(numberArgument(args(R"({"angle":0.6})"), "angle", 0, 360), 0.6f);
    // Just above the maximum, but it rounds to it in single precision.
    EXPECT_EQ(numberArgument(args(R"({"x":1.00000001})"), "x", 0, 1), 1.0f);

    // The message shows the number as sent, not its float form: 1e300 and 3.4028236e38 both
    // overflow a float, yet are printed in full. Whole numbers get a ".0".
    const std::pair<const char*, const char*> cases[] = {
        { R"({"width":10})", "width must be between 64.0 and 8192.0; got 10.0." },
        { R"({"width":8192.5})", "width must be between 64.0 and 8192.0; got 8192.5." },
        { R"({"width":1e300})", "width must be between 64.0 and 8192.0; got 1e+300." },
        { R"({"width":-3.5e38})", "width must be between 64.0 and 8192.0; got -3.5e+38." },
        { R"({"width":3.4028236e38})", "width must be between 64.0 and 8192.0; got 3.4028236e+38." },
        { R"({"width":0.0000001})", "width must be between 64.0 and 8192.0; got 0.0000001." },
        { R"({"width":"12"})", "width must be a number." },
        { R"({"width":true})", "width must be a number." },
        { R"({"width":[1]})", "width must be a number." },
        { R"({"width":{}})", "width must be a number." },
    };
    // A lambda can't portably capture a structured binding by reference, so json is copied under
    // its own name.
    for (const auto& [json, message] : cases)
        EXPECT_EQ(failure([&, json = json] { (void)numberArgument(args(json), "width", 64, 8192); }), message) << json;
    // The bound 0.6f is printed as 0.6, without the extra digits it gains when widened to double.
    EXPECT_EQ(failure([&] { (void)numberArgument(args(R"({"s":-1})"), "s", 0.6f, 1.2f); }), "s must be between 0.6 and 1.2; got -1.0.");
    EXPECT_EQ(failure([&] { (void)numberArgument(args(R"({"x":200000})"), "x", -100000, 100000); }),
              "x must be between -100000.0 and 100000.0; got 200000.0.");
    EXPECT_EQ(messageNumber(1e30), "1e+30");
    // A float can't hold this many digits, so the formatting has to work on the double.
    EXPECT_EQ(messageNumber(123456789012.5), "123456789012.5");
    // JSON text has no way to write infinity, so the object is built directly. It is refused as
    // not a number, not as out of range.
    JSONValue infinite = JSONValue::object({ { "x", INFINITY } });
    EXPECT_EQ(failure([&] { (void)numberArgument(infinite, "x", 0, 1); }), "x must be a number.");
}

TEST(MCPToolArguments, ColorsAreSixHexDigits)
{
    const Color orange = colorFromBytes(0xFF, 0x5A, 0x36);
    for (const char* text : { "#FF5A36", "ff5a36", "#ff5A36", "FF5A36" })
        EXPECT_EQ(parseColor(text, "color"), orange) << text;
    // One leading # is optional, and exactly six hex digits must follow with no space trimmed.
    // "0xFF5A" has six characters, but x is no hex digit.
    for (const char* text : { "#FF5A3", "##FF5A36", "#FF5A36 ", "#GG5A36", "", "#", "#FF5A36FF", "0xFF5A" })
        EXPECT_EQ(failure([&] { (void)parseColor(text, "background_color"); }), "background_color must be a color like #FF5A36.") << text;
    EXPECT_EQ(colorArgument(args(R"({"c":"#000000"})"), "c"), Color(0, 0, 0));

    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(hexColor(Color(1, 0.5f, 0)), "#FF8000");
    // Channels are clamped to 0 through 1 before conversion, and NaN becomes 0.
    EXPECT_EQ(hexColor(Color(-0.2f, 1.7f, NAN)), "#00FF00");
    EXPECT_EQ(hexColor(orange), "#FF5A36");
}

TEST(MCPToolArguments, NonEmptyStringsAreTrimmed)
{
    EXPECT_EQ(nonEmptyString(args(R"({"name":"  Hero \n"})"), "name"), "Hero");
    EXPECT_EQ(nonEmptyString(args(R"({"name":"a b"})"), "name"), "a b");
    for (const char* json : { R"({"name":""})", R"({"name":"   "})", R"({"name":"\n\t \u2028"})" })
        EXPECT_EQ(failure([&] { (void)nonEmptyString(args(json), "name"); }), "name can't be empty.") << json;
}

TEST(MCPToolArguments, AbsolutePathsExpandTheHomeFolderAndResolveDots)
{
    const std::string home = QDir::homePath().toStdString();
    EXPECT_EQ(absolutePath(args(R"({"p":"/tmp/a/../b/./c.png"})"), "p"), "/tmp/b/c.png");
    EXPECT_EQ(absolutePath(args(R"({"p":"~/Exports"})"), "p"), home + "/Exports");
    EXPECT_EQ(absolutePath(args(R"({"p":"~"})"), "p"), home);
    // A trailing slash is dropped, except for the root, where it is the whole path.
    EXPECT_EQ(absolutePath(args(R"({"p":"/tmp/out/"})"), "p"), "/tmp/out");
    EXPECT_EQ(absolutePath(args(R"({"p":"/"})"), "p"), "/");
    for (const char* json : { R"({"folder":"exports"})", R"({"folder":"./x"})", R"({"folder":"~user/x"})", R"({"folder":""})",
                              R"({"folder":"/tmp/a\u0000b/c"})", R"({"folder":"~/shot.png\u0000.txt"})", R"({"folder":"\u0000"})" })
        EXPECT_EQ(failure([&] { (void)absolutePath(args(json), "folder"); }), "folder must be an absolute path.") << json;
}

TEST(MCPToolArguments, EnumerationsByTheirStoredNames)
{
    EXPECT_EQ(weightArgument(args(R"({"w":"semibold"})"), "w"), TextWeight::semibold);
    EXPECT_EQ(fieldTypeArgument(args(R"({"t":"longText"})"), "t"), DataFieldType::longText);
    EXPECT_EQ(alignmentArgument(args(R"({"a":"trailing"})"), "a"), TextAlignmentOption::trailing);
    EXPECT_EQ(verticalAlignmentArgument(args(R"({"v":"bottom"})"), "v"), TextVerticalAlignment::bottom);

    // Names are matched with their case, and the message lists the accepted ones.
    EXPECT_EQ(failure([] { (void)alignmentArgument(args(R"({"alignment":"Center"})"), "alignment"); }),
        "alignment must be one of: leading, center, trailing.");
    EXPECT_EQ(failure([] { (void)weightArgument(args(R"({"weight":"thin"})"), "weight"); }),
        "weight must be one of: regular, medium, semibold, bold, heavy, black.");
    // An empty string is a wrong name, not a missing argument.
    EXPECT_EQ(failure([] { (void)verticalAlignmentArgument(args(R"({"v":""})"), "v"); }), "v must be one of: top, middle, bottom.");
    EXPECT_EQ(failure([] { (void)fieldTypeArgument(args(R"({"type":"long_text"})"), "type"); }),
        "type must be one of: text, longText, image.");
}

TEST(MCPToolSchema, BuildersWriteTheirExactShapes)
{
    // The encoded text is compared whole, so key order matters: keys come out alphabetically.
    EXPECT_EQ(objectSchema({ { "a", stringProperty("A.") } }, { "a" }).encodedData(),
        R"({"properties":{"a":{"description":"A.","type":"string"}},"required":["a"],"type":"object"})");
    // With no required names the "required" key is left out, not written as an empty array.
    EXPECT_EQ(objectSchema({}).encodedData(), R"({"properties":{},"type":"object"})");
    // The pattern accepts the same texts as parseColor: an optional # and six digits in either
    // case.
    EXPECT_EQ(colorProperty("Text color").encodedData(),
        R"({"description":"Text color, as #RRGGBB in sRGB.","pattern":"^#?[0-9A-Fa-f]{6}$","type":"string"})");
    // Here the float minimum is written as its widened double, unlike in the error messages.
    EXPECT_EQ(numberProperty("Line height", 0.6f, 3).encodedData(),
        R"({"description":"Line height","maximum":3,"minimum":0.6000000238418579,"type":"number"})");
    EXPECT_EQ(documentIDProperty().encodedData(),
        R"({"description":"Project id from list_documents; the frontmost project when left out.","type":"string"})");
}

} // namespace
} // namespace tolvo
