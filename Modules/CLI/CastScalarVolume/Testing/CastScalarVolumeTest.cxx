/*
 * Runs the CastScalarVolume tool inside the test process and checks its self-description, its
 * converted volumes, its progress reports and its behaviour on bad command lines. The tool is
 * loaded once and reached through Host, either with command line words alone or with a progress
 * record handed to Run. Without a record, progress appears as tags on standard output; with one,
 * it goes to the record and its callback, which can also ask for an abort. As the tool shares the
 * process, the failure cases also check that it can be run again afterwards.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"
#include "ModuleProcessInformation.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace CLIToolTest;

namespace
{
// The client data is the address of an int owned by the caller, which must outlive the run.
void progressCallback(void* clientData)
{
  ++*static_cast<int*>(clientData);
}

/// Asks the running tool to abort at its first progress report.
void abortCallback(void* clientData)
{
  // The client data is the very record given to Run, so the tool can see the flag while it is
  // still working.
  static_cast<ModuleProcessInformation*>(clientData)->Abort = 1;
}
} // namespace

// The slots share one loaded tool and one folder. Both cast and failures use in.nrrd and out.nrrd,
// so each writes its input afresh, and failures also removes the old output.
class CastScalarVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  CastScalarVolumeTest()
    : ToolTest("CastScalarVolume")
  {
  }

private slots:
  // A failure here makes Qt Test skip the remaining slots, which all run the tool through Host.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void xmlParsesBack()
  {
    QCOMPARE(RunTool(this->Host, { "--xml" }), 0);
    const std::string xml = this->Host.GetStandardOutput();
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    QVERIFY(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0) == 0);
    // The closing tag and two line breaks make 15 characters. The size is tested first because the
    // subtraction would wrap round on a shorter text and compare would throw.
    QVERIFY(xml.size() > 15 && xml.compare(xml.size() - 15, 15, "</executable>\n\n") == 0);
    // The symbol is found by name, so the compiler cannot check the signature; the cast has to
    // match the exported function.
    auto getXML = reinterpret_cast<const char* (*)()>(this->Host.Symbol("GetXMLModuleDescription"));
    QVERIFY(getXML);
    // The tool gives its description in two ways, by function and by --xml, and both must return
    // the same text.
    QCOMPARE(std::string(getXML()), xml);
    ModuleDescription description;
    ModuleDescriptionParser parser;
    // Zero means that the text was parsed; the checks below rely on the filled description.
    QCOMPARE(parser.Parse(xml, description), 0);
    QCOMPARE(description.GetTitle(), std::string("Cast Scalar Volume"));
    QCOMPARE(description.GetCategory(), std::string("Filtering.Arithmetic"));
    QCOMPARE(description.GetVersion(), std::string("0.1.0.$Revision: 2104 $(alpha)"));
    QCOMPARE(description.GetParameterGroups().size(), std::size_t(2));
    // Groups count from 0, so this is the second one, which must report that it has no description
    // instead of an empty one.
    QVERIFY(!description.GetParameterGroups()[1].HasDescription());
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    QCOMPARE(parameters.size(), std::size_t(3));
    // The second parameter refers to the input volume by its name.
    QCOMPARE(parameters[1].GetReference(), std::string("InputVolume"));
    QCOMPARE(parameters[2].GetFlag(), std::string("t"));
    QCOMPARE(parameters[2].GetLongFlag(), std::string("type"));
    // Eight elements, one for each type name that DoItForOutputType handles. A name added on one
    // side only would be either refused by the parser or reported as unknown.
    QCOMPARE(parameters[2].GetElements().size(), std::size_t(8));
    QCOMPARE(parameters[2].GetDefault(), std::string("UnsignedChar"));
  }

  void logo()
  {
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    const QStringList lines = QString::fromStdString(this->Host.GetStandardOutput()).split('\n');
    QCOMPARE(lines.size(), 7); // six lines, each ended by a line break
    QCOMPARE(lines[0], QString("LOGO"));
    QCOMPARE(lines[1], QString("63"));
    QCOMPARE(lines[2], QString("40"));
    QCOMPARE(lines[3], QString("4"));
    QCOMPARE(lines[4], QString("4988"));
    // The line before states the length of this one, so the two numbers must change together.
    QCOMPARE(lines[5].size(), 4988);
    int width = 0, height = 0, pixelSize = 0;
    unsigned long length = 0;
    // The function returns the logo's text and fills in the sizes through its pointers, so it has
    // to be called before the sizes are used.
    auto getLogo =
      reinterpret_cast<const char* (*)(int*, int*, int*, unsigned long*)>(this->Host.Symbol("GetModuleLogo"));
    QVERIFY(getLogo);
    ModuleLogo logo;
    const char* text = getLogo(&width, &height, &pixelSize, &length);
    logo.SetLogo(text, width, height, pixelSize, length);
    std::vector<unsigned char> pixels;
    QVERIFY(logo.GetPixels(pixels));
    // 63 * 40 pixels of 4 bytes are 10080 bytes, about twice the 4988 characters of text, so the
    // pixels are the result of decoding and not a copy.
    QCOMPARE(pixels.size(), std::size_t(10080));
  }

  // An empty type means that cast leaves out --type, which puts the default to the test.
  void cast_data()
  {
    QTest::addColumn<Component>("input");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QString>("type");
    QTest::addColumn<Component>("output");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("uchar default") << Component::UCHAR << std::vector<double>{ 0, 7, 255 } << QString()
                                   << Component::UCHAR << std::vector<double>{ 0, 7, 255 };
    // Fractions are dropped, not rounded (3.7 gives 3), and the values are not stretched to fill
    // the output range.
    QTest::newRow("float to uchar, no rescale")
      << Component::FLOAT << std::vector<double>{ 3.7, 12.2, 0 } << QString("UnsignedChar") << Component::UCHAR
      << std::vector<double>{ 3, 12, 0 };
    QTest::newRow("int to int") << Component::INT << std::vector<double>{ -70000, 5, 123456 } << QString("Int")
                                << Component::INT << std::vector<double>{ -70000, 5, 123456 };
    QTest::newRow("short to float") << Component::SHORT << std::vector<double>{ -3, 2, 1000 } << QString("Float")
                                    << Component::FLOAT << std::vector<double>{ -3, 2, 1000 };
    // -5e9 and 4e9 do not fit in a 32-bit int, so a narrower step on the way would change them; a
    // double holds both exactly.
    QTest::newRow("long to double") << Component::LONG << std::vector<double>{ -5e9, 1, 4e9 } << QString("Double")
                                    << Component::DOUBLE << std::vector<double>{ -5e9, 1, 4e9 };
    QTest::newRow("long long to int") << Component::LONGLONG << std::vector<double>{ -5, 1, 4e6 } << QString("Int")
                                      << Component::INT << std::vector<double>{ -5, 1, 4e6 };
    // 65535 is the largest unsigned short and must pass unchanged: the limit itself still counts
    // as inside the range.
    QTest::newRow("ulong to ushort") << Component::ULONG << std::vector<double>{ 1, 2, 65535 }
                                     << QString("UnsignedShort") << Component::USHORT
                                     << std::vector<double>{ 1, 2, 65535 };
    // The fraction is dropped towards zero: -100.9 gives -100, where rounding down would give
    // -101.
    QTest::newRow("double to char") << Component::DOUBLE << std::vector<double>{ -100.9, 0.5, 100 } << QString("Char")
                                    << Component::CHAR << std::vector<double>{ -100, 0, 100 };
    QTest::newRow("uint to short") << Component::UINT << std::vector<double>{ 7, 300, 32767 } << QString("Short")
                                   << Component::SHORT << std::vector<double>{ 7, 300, 32767 };
    // Values the output type cannot hold become the nearest value it holds.
    QTest::newRow("short to uchar, held")
      << Component::SHORT << std::vector<double>{ -1024, 3000, 100 } << QString("UnsignedChar") << Component::UCHAR
      << std::vector<double>{ 0, 255, 100 };
    // 259.8 would be 3 if it were cut to 259 and wrapped. 255.9 lies just above the limit and ends
    // at 255 as well, and -3.5 becomes 0.
    QTest::newRow("float to uchar, held")
      << Component::FLOAT << std::vector<double>{ -3.5, 259.8, 255.9 } << QString("UnsignedChar") << Component::UCHAR
      << std::vector<double>{ 0, 255, 255 };
    // 3e9 is beyond a 32-bit int on either side and stops at the nearest limit, while -7.9 is in
    // range and merely loses its fraction.
    QTest::newRow("double to int, held") << Component::DOUBLE << std::vector<double>{ -3e9, 3e9, -7.9 }
                                         << QString("Int") << Component::INT
                                         << std::vector<double>{ -2147483648.0, 2147483647.0, -7 };
    // Wrapping would turn 70000 into 4464 and 40000 into -25536, so both kinds of wrong result, a
    // plausible one and a negative one, are covered.
    QTest::newRow("ulong to short, held")
      << Component::ULONG << std::vector<double>{ 70000, 5, 40000 } << QString("Short") << Component::SHORT
      << std::vector<double>{ 32767, 5, 32767 };
    // Only the lower end matters here: -1 would wrap to 4294967295, while the largest int fits in
    // an unsigned int.
    QTest::newRow("int to uint, held") << Component::INT << std::vector<double>{ -1, 0, 2147483647 }
                                       << QString("UnsignedInt") << Component::UINT
                                       << std::vector<double>{ 0, 0, 2147483647 };
    // 1e39 exceeds the largest float, about 3.4e38, and must not become infinity. The lower limit
    // is lowest(), since min() is the smallest positive normal value.
    QTest::newRow("double to float, held")
      << Component::DOUBLE << std::vector<double>{ 1e39, -1e39, 1.5 } << QString("Float") << Component::FLOAT
      << std::vector<double>{ double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::lowest()),
           1.5 };
    QTest::newRow("uchar to uint") << Component::UCHAR << std::vector<double>{ 9, 8, 7 } << QString("UnsignedInt")
                                   << Component::UINT << std::vector<double>{ 9, 8, 7 };
  }

  void cast()
  {
    QFETCH(Component, input);
    QFETCH(std::vector<double>, values);
    QFETCH(QString, type);
    QFETCH(Component, output);
    QFETCH(std::vector<double>, expected);
    const std::string in = Path("in.nrrd");
    const std::string out = Path("out.nrrd");
    // The volume has 3 * 2 * 2 = 12 voxels and a row has three values, which repeat to fill it.
    QVERIFY(WriteVolume(in, MakeVolume(input, 3, 2, 2, values)));
    std::vector<std::string> arguments;
    if (!type.isEmpty())
    {
      arguments = { "--type", type.toStdString() };
    }
    arguments.push_back(in);
    arguments.push_back(out);
    QCOMPARE(RunTool(this->Host, arguments), 0);
    Volume result;
    QVERIFY(ReadVolume(out, result));
    QCOMPARE(result.ComponentType, output);
    QCOMPARE(result.Values.size(), std::size_t(12));
    for (std::size_t i = 0; i < result.Values.size(); ++i)
    {
      // The expected values repeat in the same way as the input: voxel 4 is compared with
      // expected[4 % 3], the second one.
      QCOMPARE(result.Values[i], expected[i % expected.size()]);
    }
  }

  void progressTags()
  {
    const std::string in = Path("tags.nrrd");
    QVERIFY(WriteVolume(in, MakeVolume(Component::SHORT, 4, 4, 4, { 1, 2 })));
    QCOMPARE(RunTool(this->Host, { in, Path("tags-out.nrrd") }), 0);
    const std::string output = this->Host.GetStandardOutput();
    const std::vector<std::string> started = StartedComments(output);
    // The writer starts first: updating it runs the pipeline upstream.
    QCOMPARE(started, (std::vector<std::string>{ "Write Volume", "Read Volume", "Cast image" }));
    // The filters end in the order of the data flow, with the writer last. Short to unsigned char
    // also runs the clamp filter, but that one has no watcher and so appears in neither list.
    QCOMPARE(EndedFilters(output),
      (std::vector<std::string>{ "ImageFileReader", "CastImageFilter", "ImageFileWriter" }));
    // One filter's end tag is followed directly by the next start tag, with no line break between
    // them.
    QVERIFY(output.find("</filter-end><filter-start>") != std::string::npos);
    QVERIFY(output.find("<filter-progress>1</filter-progress>") != std::string::npos);
    // The tag is 13 characters long and must be the very end of the output, with nothing after it.
    QVERIFY(output.compare(output.size() - 13, 13, "</filter-end>") == 0);
  }

  void progressRecord()
  {
    const std::string in = Path("record.nrrd");
    QVERIFY(WriteVolume(in, MakeVolume(Component::SHORT, 4, 4, 4, { 1, 2 })));
    ModuleProcessInformation information;
    information.Initialize();
    int calls = 0;
    information.SetProgressCallback(progressCallback, &calls);
    // This slot calls Run itself in order to pass the record, so it asks for the output to be
    // captured before it reads it below.
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run({ in, Path("record-out.nrrd") }, &information), 0);
    // With a record in place the progress goes there, and no tags may be printed.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") == std::string::npos);
    // Three filters are watched, so this asks for two calls per filter on average. It is a lower
    // bound, as a filter may report more often.
    QVERIFY(calls >= 6);
    // The record is left with its progress back at zero and the message of the writer, the last
    // filter to end.
    QCOMPARE(information.Progress, 0.0f);
    QCOMPARE(std::string(information.ProgressMessage), std::string("Write Volume"));
    QVERIFY(information.ElapsedTime >= 0.0);
  }

  void abortThroughRecord()
  {
    const std::string in = Path("abort.nrrd");
    QVERIFY(WriteVolume(in, MakeVolume(Component::SHORT, 32, 32, 32, { 1, 2 })));
    ModuleProcessInformation information;
    information.Initialize();
    // The record is its own client data, which is what abortCallback casts back to.
    information.SetProgressCallback(abortCallback, &information);
    this->Host.SetCaptureOutput(true);
    // An aborted run ends like a failed one, with status 1 and the exception text on standard
    // error.
    QCOMPARE(this->Host.Run({ in, Path("aborted.nrrd") }, &information), 1);
    QVERIFY2(this->Host.GetStandardError().find(": exception caught !") != std::string::npos,
      this->Host.GetStandardError().c_str());
    QCOMPARE(information.Progress, 0.0f);
  }

  // The address is real, but it comes as a command line word and not through Run. The tool must
  // then ignore it, say so, and work as if no record had been given.
  void unregisteredAddressIsIgnored()
  {
    const std::string in = Path("address.nrrd");
    QVERIFY(WriteVolume(in, MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    ModuleProcessInformation information;
    information.Initialize();
    char address[32];
    // A 64-bit address in hexadecimal with its prefix takes 18 characters, so 32 leave room for
    // the terminator.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&information));
    QCOMPARE(RunTool(this->Host, { "--processinformationaddress", address, in, Path("address-out.nrrd") }), 0);
    QVERIFY(this->Host.GetStandardError().find("Ignoring --processinformationaddress") != std::string::npos);
    // The tags on standard output show that progress took the path used without a record.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") != std::string::npos);
    // The message is still empty, so nothing was written through the address.
    QCOMPARE(information.ProgressMessage[0], '\0');
  }

  void failures_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("text");
    QTest::newRow("no arguments") << QStringList() << 1 << "err"
                                  << "PARSE ERROR";
    // The type names are matched with their case: Float is accepted, float is not.
    QTest::newRow("lower-case type") << QStringList{ "-t", "float", "@in", "@out" } << 1 << "err"
                                     << "does not meet constraint";
    // The option takes the next word as its value even if it looks like a flag, so the complaint
    // is about the value --echo and not about a missing one.
    QTest::newRow("type takes the next flag") << QStringList{ "@in", "@out", "-t", "--echo" } << 1 << "err"
                                              << "Value '--echo' does not meet constraint";
    QTest::newRow("surplus argument") << QStringList{ "@in", "@out", "extra" } << 1 << "err"
                                      << "PARSE ERROR";
    // After another argument --logo has no special meaning and is refused, with its name in the
    // message.
    QTest::newRow("logo not first") << QStringList{ "@in", "--logo" } << 1 << "err"
                                    << "--logo";
    QTest::newRow("missing input") << QStringList{ "@missing", "@out" } << 1 << "err"
                                   << ": exception caught !";
    // The input is fine and the parser is satisfied; the run fails when the writer cannot create
    // the file.
    QTest::newRow("unwritable output") << QStringList{ "@in", "/nonexistent-folder/out.nrrd" } << 1 << "err"
                                       << ": exception caught !";
    QTest::newRow("not an image") << QStringList{ "@text", "@out" } << 1 << "err"
                                  << ": exception caught !";
    // Help and version requests count as success, so their text is expected on standard output
    // with status 0.
    QTest::newRow("help") << QStringList{ "--help" } << 0 << "out"
                          << "Description: Cast a volume";
    QTest::newRow("version") << QStringList{ "--version" } << 0 << "out"
                             << "0.1.0.$Revision: 2104 $(alpha)";
  }

  void failures()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, stream);
    QFETCH(QString, text);
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    QFile textFile(this->Folder.filePath("text.nrrd"));
    QVERIFY(textFile.open(QIODevice::WriteOnly));
    textFile.write("not a volume\n");
    // Closing flushes the text to disk before the tool opens the file.
    textFile.close();
    // Clears what an earlier row or slot left, so that the check further down speaks of this run.
    QFile::remove(this->Folder.filePath("out.nrrd"));
    const std::vector<std::string> words = this->Arguments(arguments);
    QCOMPARE(RunTool(this->Host, words), status);
    const std::string& output = stream == "err" ? this->Host.GetStandardError() : this->Host.GetStandardOutput();
    QVERIFY2(output.find(text.toStdString()) != std::string::npos, output.c_str());
    // The help and version rows are left out because the check concerns failed runs.
    if (status != 0)
    {
      QVERIFY(!QFile::exists(this->Folder.filePath("out.nrrd")));
    }
    // The process survived the parser's error and help paths; a further
    // run still parses normally.
    QCOMPARE(RunTool(this->Host, { Path("in.nrrd"), Path("again.nrrd") }), 0);
  }

  // PARSE_ARGS is expanded in the entry point and again in DoIt, so the whole block of arguments
  // is printed twice.
  void echoTwice()
  {
    QVERIFY(WriteVolume(Path("echo.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    QCOMPARE(RunTool(this->Host,
               { "--echo", Path("echo.nrrd"), Path("echo-out.nrrd"), "--returnparameterfile", Path("r.txt") }),
      0);
    const std::string output = this->Host.GetStandardOutput();
    const std::string header = "Command Line Arguments\n    InputVolume: " + Path("echo.nrrd") +
                               "\n    OutputVolume: " + Path("echo-out.nrrd") +
                               "\n    Type: UnsignedChar\n    echoSwitch: 1\n"
                               "    xmlSwitch: 0\n    processInformationAddressString: 0\n    returnParameterFile: " +
                               Path("r.txt") + "\n";
    const std::size_t first = output.find(header);
    QVERIFY2(first != std::string::npos, output.c_str());
    // Starting one character after the first match keeps the search from finding the same block
    // again.
    QVERIFY(output.find(header, first + 1) != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("r.txt"))));
  }

  void realFiles_data()
  {
    QTest::addColumn<QString>("file");
    QTest::newRow("NIfTI") << "KmeansTest_T1UCharRaw.nii.gz";
    QTest::newRow("NRRD") << "BrainProtonDensitySliceBorder20.nhdr";
    QTest::newRow("MetaImage") << "BrainProtonDensity3Slices.mha";
  }

  // Each file is cast to float and written in two formats, so reading and writing are checked
  // across formats as well.
  void realFiles()
  {
    QFETCH(QString, file);
    const std::string in = ExampleData(file.toStdString());
    Volume original;
    QVERIFY2(ReadVolume(in, original), in.c_str());
    for (const char* out : { "real.nii.gz", "real.nrrd" })
    {
      QCOMPARE(RunTool(this->Host, { "-t", "Float", in, Path(out) }), 0);
      Volume cast;
      QVERIFY(ReadVolume(Path(out), cast));
      QCOMPARE(cast.ComponentType, Component::FLOAT);
      QCOMPARE(cast.Size, original.Size);
      // Equality is exact. Float holds whole numbers up to 16777216 without loss, so 8-bit and
      // 16-bit voxels come through unchanged; a sample file with larger integers could fail here
      // without a fault in the tool.
      QVERIFY(cast.Values == original.Values);
    }
  }
};

// Needs no display, as it creates a QCoreApplication. The included moc output supplies the
// meta-object through which Qt Test finds the slots.
QTEST_GUILESS_MAIN(CastScalarVolumeTest)
#include "CastScalarVolumeTest.moc"
