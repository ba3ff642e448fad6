/*
 * Checks the description parser, the parsed description and its copies, the logo decoder and the
 * progress block with its registry. The header and parameters cases parse one shared XML text and
 * compare the result field by field, while the others build small inputs of their own. Each case
 * creates its own objects, so none depends on the order in which they run; the progress registry
 * is process-wide, and its case takes out again what it put in.
 */
#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"
#include "ModuleLogo.h"
#include "ModuleProcessInformation.h"
#include "ModuleProcessInformationRegistry.h"

#include <QtTest>

#include <zlib.h>

#include <cstring>

namespace
{
// The cases rely on the order and number of elements here: two groups, with two parameters in the
// first and four in the second. The text mixes in forms that the parser has to accept, such as
// CDATA, a comment inside a parameter, an empty element, blanks around values and text after the
// closing root tag.
const char* const Description = R"(<?xml version="1.0" encoding="UTF-8"?>
<executable>
  <category>Filtering.Arithmetic</category>
  <index>3</index>
  <title>Sample Tool</title>
  <description><![CDATA[First line.
Second line with <b>markup</b>.]]></description>
  <version>0.1.0.$Revision$(alpha)</version>
  <documentation-url>https://example.org/doc</documentation-url>
  <license/>
  <contributor>A. Person</contributor>
  <acknowledgements><![CDATA[Thanks.]]></acknowledgements>
  <parameters advanced="true">
    <label>Settings</label>
    <description>Tool settings</description>
    <integer hidden="true">
      <!-- a comment inside a parameter -->
      <name>count</name>
      <flag alias="n, m" deprecatedalias="k">-c</flag>
      <longflag alias="number" deprecatedalias="oldcount,older">--count</longflag>
      <label>Count</label>
      <description>How many</description>
      <default>3</default>
      <constraints>
        <minimum>0</minimum>
        <maximum>10</maximum>
        <step>2</step>
      </constraints>
    </integer>
    <string-enumeration>
      <name>mode</name>
      <longflag>mode</longflag>
      <default></default>
      <element>A</element>
      <element> B </element>
    </string-enumeration>
  </parameters>
  <parameters>
    <label>IO</label>
    <image type="label" fileExtensions=".nrrd, .nii.gz">
      <name>inputVolume</name>
      <channel>input</channel>
      <index>0</index>
    </image>
    <transform multiple="true" type="linear" reference="inputVolume">
      <name>transforms</name>
      <longflag>transform</longflag>
      <channel>output</channel>
      <reference role="parentTransform" parameter="inputVolume"/>
    </transform>
    <point multiple="true" coordinateSystem="ras" aggregate="true">
      <name>seeds</name>
      <longflag>seed</longflag>
    </point>
    <double>
      <name>mean</name>
      <longflag>mean</longflag>
      <channel>output</channel>
    </double>
  </parameters>
</executable>

text after the document
)";
} // namespace

// Qt Test runs each private slot as a test case, except that errors_data supplies the rows for
// errors.
class CliDescriptionParserTest : public QObject
{
  Q_OBJECT

private slots:
  // Checks that boolean attributes are available both as flags and as the exact text of the XML,
  // and how lookups treat an unknown name.
  void attributeTextsAsWritten()
  {
    const std::string xml = "<?xml version=\"1.0\"?><executable><title>T</title>"
                            "<parameters advanced=\"True\"><label>G</label>"
                            "<integer hidden=\"True\" multiple=\"true\"><name>a</name><label>A</label>"
                            "<longflag>a</longflag></integer></parameters></executable>";
    ModuleDescription description;
    description.SetType("SharedObjectModule");
    description.SetTarget("tarnel:0x1");
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(xml, description), 0);
    // Fields set before the parse stay.
    QCOMPARE(description.GetType(), std::string("SharedObjectModule"));
    QCOMPARE(description.GetTarget(), std::string("tarnel:0x1"));
    const ModuleParameterGroup& group = description.GetParameterGroups().at(0);
    // "True" with a capital letter still sets the flag, while the text keeps its spelling for
    // callers that must see the difference.
    QVERIFY(group.GetAdvanced());
    QCOMPARE(group.GetAdvancedText(), std::string("True"));
    const ModuleParameter* parameter = description.GetParameter("a");
    QVERIFY(parameter);
    QVERIFY(parameter->GetHidden());
    QCOMPARE(parameter->GetHiddenText(), std::string("True"));
    QCOMPARE(parameter->GetMultipleText(), std::string("true"));
    // The attribute is absent here, which reads as an empty text.
    QCOMPARE(parameter->GetAdvancedText(), std::string());
    // An unknown name gives a null pointer from GetParameter but an empty string from
    // GetParameterValue, so the two need different checks.
    QVERIFY(!description.GetParameter("b"));
    QCOMPARE(description.GetParameterValue("b"), std::string());
    QVERIFY(description.SetParameterValue("a", "4"));
    QCOMPARE(description.GetParameterValue("a"), std::string("4"));
  }

  // Checks that a target is resolved on demand through the callback, and that the callback's
  // result decides what ResolveTarget returns.
  void targetCallback()
  {
    struct Loader
    {
      // A static member function converts to a plain function pointer; the data pointer carries
      // the counter that a capture would otherwise hold.
      static bool Load(void* data, ModuleDescription& description)
      {
        ++*static_cast<int*>(data);
        description.SetTarget("tarnel:0x10");
        return true;
      }
      static bool Fail(void* data, ModuleDescription&)
      {
        ++*static_cast<int*>(data);
        return false;
      }
    };
    int calls = 0;
    ModuleDescription description;
    description.SetTargetCallback(&calls, &Loader::Load);
    // Copies keep the callback; each resolves itself once.
    ModuleDescription copy = description;
    QVERIFY(copy.ResolveTarget());
    QCOMPARE(copy.GetTarget(), std::string("tarnel:0x10"));
    // The second call succeeds from the target already set, so the counter stays at 1.
    QVERIFY(copy.ResolveTarget());
    QCOMPARE(calls, 1);
    // Resolving the copy leaves the original without a target.
    QVERIFY(description.GetTarget().empty());
    ModuleDescription failing;
    failing.SetTargetCallback(&calls, &Loader::Fail);
    QVERIFY(!failing.ResolveTarget());
    // Both callbacks share the counter: one call from Load and one from Fail make 2.
    QCOMPARE(calls, 2);
    ModuleDescription plain;
    // With neither a target nor a callback there is nothing to resolve, and the call reports
    // failure.
    QVERIFY(!plain.ResolveTarget());
  }

  // Checks the fields that stand outside the parameters and the attributes of the two groups.
  void header()
  {
    ModuleDescription description;
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(Description, description), 0);
    QCOMPARE(description.GetCategory(), std::string("Filtering.Arithmetic"));
    QCOMPARE(description.GetIndex(), std::string("3"));
    QCOMPARE(description.GetTitle(), std::string("Sample Tool"));
    // CDATA keeps the markup as plain characters and the line break as it stands.
    QCOMPARE(description.GetDescription(), std::string("First line.\nSecond line with <b>markup</b>."));
    QCOMPARE(description.GetVersion(), std::string("0.1.0.$Revision$(alpha)"));
    QCOMPARE(description.GetDocumentationURL(), std::string("https://example.org/doc"));
    // An empty element reads the same as a missing one would here: an empty text.
    QCOMPARE(description.GetLicense(), std::string());
    QCOMPARE(description.GetContributor(), std::string("A. Person"));
    QCOMPARE(description.GetAcknowledgements(), std::string("Thanks."));
    QCOMPARE(description.GetParameterGroups().size(), std::size_t(2));
    const ModuleParameterGroup& settings = description.GetParameterGroups()[0];
    QVERIFY(settings.GetAdvanced());
    QCOMPARE(settings.GetLabel(), std::string("Settings"));
    QVERIFY(settings.HasDescription());
    QCOMPARE(settings.GetDescription(), std::string("Tool settings"));
    QVERIFY(!description.GetParameterGroups()[1].GetAdvanced());
    // The second group has a label but no description element, which HasDescription tells apart
    // from an empty one.
    QVERIFY(!description.GetParameterGroups()[1].HasDescription());
  }

  // Checks each kind of parameter detail, taking the parameters of both groups as one list in
  // document order.
  void parameters()
  {
    ModuleDescription description;
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(Description, description), 0);
    // The references below point into this vector, so it has to stay alive and unchanged to the
    // end of the case.
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    QCOMPARE(parameters.size(), std::size_t(6));

    const ModuleParameter& count = parameters[0];
    QCOMPARE(count.GetTag(), std::string("integer"));
    QCOMPARE(count.GetName(), std::string("count"));
    // The XML has "-c" and "--count"; both are stored without dashes.
    QCOMPARE(count.GetFlag(), std::string("c"));
    // The list "n, m" is split at the comma and the blank after it is removed.
    QCOMPARE(count.GetFlagAliases(), (std::vector<std::string>{ "n", "m" }));
    QCOMPARE(count.GetDeprecatedFlagAliases(), (std::vector<std::string>{ "k" }));
    QCOMPARE(count.GetLongFlag(), std::string("count"));
    QCOMPARE(count.GetLongFlagAliases(), (std::vector<std::string>{ "number" }));
    QCOMPARE(count.GetDeprecatedLongFlagAliases(), (std::vector<std::string>{ "oldcount", "older" }));
    QVERIFY(count.HasDefault());
    QCOMPARE(count.GetDefault(), std::string("3"));
    QVERIFY(count.GetHidden());
    QVERIFY(count.HasConstraints());
    QCOMPARE(count.GetMinimum(), std::string("0"));
    QCOMPARE(count.GetMaximum(), std::string("10"));
    QCOMPARE(count.GetStep(), std::string("2"));
    QVERIFY(!count.IsIndexed());
    QVERIFY(!count.IsEnumeration());

    const ModuleParameter& mode = parameters[1];
    QVERIFY(mode.IsEnumeration());
    // An empty default element still counts as a default, so HasDefault is true while the text is
    // empty.
    QVERIFY(mode.HasDefault());
    QCOMPARE(mode.GetDefault(), std::string());
    // The blanks in " B " are trimmed.
    QCOMPARE(mode.GetElements(), (std::vector<std::string>{ "A", "B" }));

    const ModuleParameter& input = parameters[2];
    QCOMPARE(input.GetType(), std::string("label"));
    QCOMPARE(input.GetFileExtensions(), (std::vector<std::string>{ ".nrrd", ".nii.gz" }));
    QCOMPARE(input.GetChannel(), std::string("input"));
    // Position 0 counts as indexed, because IsIndexed looks for a non-empty text and not for a
    // nonzero number.
    QVERIFY(input.IsIndexed());
    QCOMPARE(input.GetIndex(), std::string("0"));
    QVERIFY(!input.HasDefault());

    const ModuleParameter& transforms = parameters[3];
    QVERIFY(transforms.GetMultiple());
    QCOMPARE(transforms.GetType(), std::string("linear"));
    // The "reference" attribute and the "reference" child element are kept apart, even though both
    // name the same parameter here.
    QCOMPARE(transforms.GetReference(), std::string("inputVolume"));
    QCOMPARE(transforms.GetReferenceRoles().size(), std::size_t(1));
    QCOMPARE(transforms.GetReferenceRoles()[0].first, std::string("parentTransform"));
    QCOMPARE(transforms.GetReferenceRoles()[0].second, std::string("inputVolume"));

    const ModuleParameter& seeds = parameters[4];
    QCOMPARE(seeds.GetCoordinateSystem(), std::string("ras"));
    QCOMPARE(seeds.GetAggregate(), std::string("true"));

    QVERIFY(description.HasParameter("mean"));
    QVERIFY(!description.HasParameter("median"));
    QVERIFY(description.HasReturnParameters());
    QCOMPARE(description.GetParameterDefaultValue("count"), std::string("3"));
    QVERIFY(description.SetParameterDefaultValue("count", "7"));
    QCOMPARE(description.GetParameterDefaultValue("count"), std::string("7"));
    // Setting the default of an unknown parameter fails instead of adding one.
    QVERIFY(!description.SetParameterDefaultValue("median", "1"));
  }

  // Each row pairs a faulty text with a fragment that the error message must contain. Qt Test
  // finds this function by its name and runs errors once per row; the column names must match
  // those fetched there.
  void errors_data()
  {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << "this is not xml"
                             << "syntax error";
    QTest::newRow("unclosed") << "<executable><title>x</title>"
                              << "line";
    QTest::newRow("wrong root") << "<module><title>x</title></module>"
                                << "not \"executable\"";
    // This text is well-formed XML with the right root, so the refusal comes from the missing name
    // alone.
    QTest::newRow("nameless parameter")
      << "<executable><parameters><integer><flag>x</flag></integer></parameters></executable>"
      << "has no name";
  }

  // Checks that a failed parse returns 1 and leaves a message that says why.
  void errors()
  {
    QFETCH(QString, xml);
    QFETCH(QString, message);
    ModuleDescription description;
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(xml.toStdString(), description), 1);
    // Only a fragment is compared, and the whole message is printed when it is not found.
    QVERIFY2(parser.GetErrorMessage().find(message.toStdString()) != std::string::npos,
      parser.GetErrorMessage().c_str());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    QVERIFY(parser.GetErrorMessage().rfind("ModuleDescriptionParser::Parse: ", 0) == 0);
  }

  // Sends pixels through zlib and base64 and back, then tries a wrong size, a wrong text and a
  // short length.
  void logo()
  {
    // A picture of 2 x 3 pixels with 4 bytes each takes 24 bytes; the largest value, 23 * 11 =
    // 253, still fits in a byte.
    std::vector<unsigned char> pixels(2 * 3 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<unsigned char>(i * 11);
    // The bound is the worst case for the buffer. compress then sets length to the size really
    // used, and only that many bytes are encoded.
    uLongf length = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<unsigned char> compressed(length);
    QCOMPARE(compress(compressed.data(), &length, pixels.data(), static_cast<uLong>(pixels.size())), Z_OK);
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(compressed.data()), int(length)).toBase64();

    ModuleLogo logo;
    QVERIFY(logo.IsEmpty());
    logo.SetLogo(text.constData(), 2, 3, 4, static_cast<unsigned long>(text.size()));
    QCOMPARE(logo.GetWidth(), 2);
    QCOMPARE(logo.GetHeight(), 3);
    QCOMPARE(logo.GetPixelSize(), 4);
    QCOMPARE(logo.GetBufferLength(), static_cast<unsigned long>(text.size()));
    std::vector<unsigned char> decoded;
    QVERIFY(logo.GetPixels(decoded));
    QVERIFY(decoded == pixels);

    ModuleLogo wrongSize;
    // A 3 x 3 x 4 picture needs 36 bytes, but the stream holds 24, so the pixels are refused.
    wrongSize.SetLogo(text.constData(), 3, 3, 4, static_cast<unsigned long>(text.size()));
    QVERIFY(!wrongSize.GetPixels(decoded));
    // The vector still held the earlier picture, so this shows that a failure clears it.
    QVERIFY(decoded.empty());
    ModuleLogo notBase64;
    // '@' is outside the base64 alphabet, so decoding fails before zlib is reached.
    notBase64.SetLogo("@@@@", 2, 3, 4, 4);
    QVERIFY(!notBase64.GetPixels(decoded));
    // The length bounds the copy: a logo text without its terminator is safe.
    ModuleLogo shortened;
    shortened.SetLogo(text.constData(), 2, 3, 4, 4);
    QCOMPARE(shortened.GetBufferLength(), 4ul);
  }

  // Checks that Initialize resets a block completely and that the registry counts registrations.
  void processInformation()
  {
    ModuleProcessInformation information;
    // Filling the block with a nonzero pattern first makes a field that Initialize skips show up.
    std::memset(&information, 0xAB, sizeof(information));
    information.Initialize();
    QCOMPARE(int(information.Abort), 0);
    QCOMPARE(information.Progress, 0.0f);
    QCOMPARE(information.StageProgress, 0.0f);
    QCOMPARE(information.ProgressMessage[0], '\0');
    QCOMPARE(information.ProgressMessage[1023], '\0');
    QVERIFY(information.ProgressCallbackFunction == nullptr);
    QVERIFY(information.ProgressCallbackClientData == nullptr);
    QCOMPARE(information.ElapsedTime, 0.0);

    QVERIFY(!ModuleProcessInformationRegistry::IsRegistered(&information));
    ModuleProcessInformationRegistry::Register(&information);
    // The second registration of the same address is deliberate: it must take two calls of
    // Unregister to remove the block.
    ModuleProcessInformationRegistry::Register(&information);
    QVERIFY(ModuleProcessInformationRegistry::IsRegistered(&information));
    QCOMPARE(ModuleProcessInformationRegistry::Find(&information), &information);
    ModuleProcessInformationRegistry::Unregister(&information);
    // One registration is left after the first Unregister.
    QVERIFY(ModuleProcessInformationRegistry::IsRegistered(&information));
    ModuleProcessInformationRegistry::Unregister(&information);
    QVERIFY(!ModuleProcessInformationRegistry::IsRegistered(&information));
    QVERIFY(ModuleProcessInformationRegistry::Find(nullptr) == nullptr);
  }

  // Checks that a copied description takes over the texts, target and parameters but gets a
  // progress block of its own.
  void copiesOwnTheirProgressBlock()
  {
    ModuleDescription description;
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(Description, description), 0);
    // A nonzero value in the original shows whether progress leaks into the copy, which has to
    // start at 0.
    description.GetProcessInformation()->Progress = 0.5f;
    description.SetTarget("tarnel:0x1234");
    description.SetType("SharedObjectModule");
    const ModuleDescription copy(description);
    QCOMPARE(copy.GetTitle(), description.GetTitle());
    QCOMPARE(copy.GetTarget(), std::string("tarnel:0x1234"));
    QCOMPARE(copy.GetType(), std::string("SharedObjectModule"));
    QCOMPARE(copy.GetParameters().size(), std::size_t(6));
    // Separate addresses keep tools that run from two copies from writing into the same block.
    QVERIFY(copy.GetProcessInformation() != description.GetProcessInformation());
    QCOMPARE(copy.GetProcessInformation()->Progress, 0.0f);
  }
};

// Supplies a main without a GUI application, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CliDescriptionParserTest)
#include "CliDescriptionParserTest.moc"
