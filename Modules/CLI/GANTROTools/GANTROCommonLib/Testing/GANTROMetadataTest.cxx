// Landmark files, diffusion metadata, the thread guard, the version texts
// and the registration front object's masks.

#include "GANTROCommonLibTest.h"

#include "GANTROTestSupport.h"

#include "DWIMetaDataDictionaryValidator.h"
#include "GANTROFitHelper.h"
#include "GANTROThreadControl.h"
#include "GANTROToolsVersion.h"
#include "Tarnel3LandmarkIO.h"

#include <itkImageFileReader.h>
#include <itkImageMaskSpatialObject.h>
#include <itkMetaDataObject.h>
#include <itkMultiThreaderBase.h>
#include <itkObjectFactoryBase.h>
#include <itksys/SystemInformation.hxx>

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// Pins down the behaviour of several small helpers: exact file texts, dictionary entries, error
// messages, thread counts and registration orders. The landmark tests write a file with WriteText
// or the library's writer, read it back and compare; the metadata tests set entries through the
// validator and look at its dictionary. Global state is shared with the whole process, namely the
// environment, ITK's default thread count and its factory registry. Changes to the first two are
// therefore tied to scoped objects that undo them, while the registry is just read.
std::string ReadWhole(const std::string& fileName)
{
  std::ifstream file(fileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

itk::Point<double, 3> Point(double x, double y, double z)
{
  itk::Point<double, 3> point;
  point[0] = x;
  point[1] = y;
  point[2] = z;
  return point;
}

/// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment
{
public:
  ScopedEnvironment(const char* name, const char* value)
    : Name(name)
  {
    if (const char* old = std::getenv(name))
    {
      // Copied at once, since the pointer from getenv may no longer be valid after the setenv or
      // unsetenv below.
      this->Old = old;
      this->HadOld = true;
    }
    if (value != nullptr)
    {
      ::setenv(name, value, 1);
    }
    else
    {
      ::unsetenv(name);
    }
  }
  // Undoes the change on every way out of the scope, including the early return a failed QVERIFY
  // or QCOMPARE makes. Nested objects for one variable unwind in reverse order, so the outermost
  // value comes back last.
  ~ScopedEnvironment()
  {
    if (this->HadOld)
    {
      ::setenv(this->Name.c_str(), this->Old.c_str(), 1);
    }
    else
    {
      ::unsetenv(this->Name.c_str());
    }
  }

private:
  // An own copy of the name, so the destructor does not depend on the caller's pointer living on.
  std::string Name;
  std::string Old;
  // Tells a variable that was not set from one that was set to an empty text; Old is empty in both
  // cases.
  bool HadOld = false;
};

} // namespace

// QObject has to stay the first base class, as moc requires. The second base supplies Path, which
// places the test files; the slots share that place, so a file name must not be reused where
// another slot relies on its content or absence.
class GANTROMetadataTest : public QObject, private GANTROTest::TemporaryFolder
{
  Q_OBJECT

  std::string WriteText(const std::string& name, const std::string& text) const
  {
    const std::string path = this->Path(name);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

private slots:
  // --- landmark files ----------------------------------------------------

  void landmarksRoundTrip_data()
  {
    // Qt pairs this slot with landmarksRoundTrip by name and runs that test once per row. The
    // format travels as an int and is cast back to the enumeration there.
    QTest::addColumn<int>("format");
    QTest::newRow("markups") << int(TARNEL_MARKUPS_FCSV);
    QTest::newRow("fiducial list") << int(TARNEL_FIDUCIAL_LIST_FCSV);
  }

  void landmarksRoundTrip()
  {
    QFETCH(int, format);
    LandmarksMapType landmarks;
    landmarks["AC"] = Point(1.5, -2, 0);
    // One third has no finite decimal form, and the values below span many magnitudes, so a writer
    // using the default six digits would fail the comparison.
    landmarks["PC"] = Point(0.1, 1.0 / 3.0, -27.125);
    landmarks["genu"] = Point(-1e-7, 123456.789, 3);
    const std::string name = Path("round.fcsv");
    WriteITKtoTarnel3Lmk(name, landmarks, static_cast<TARNEL_LANDMARK_FILE_ENUMERATION>(format));
    const LandmarksMapType back = ReadTarnel3toITKLmk(name);
    QCOMPARE(back.size(), landmarks.size());
    for (const auto& landmark : landmarks)
    {
      QVERIFY(back.count(landmark.first) == 1);
      for (unsigned int i = 0; i < 3; ++i)
      {
        // QCOMPARE allows doubles a relative difference of about 1e-12, so roughly twelve
        // significant digits have to survive the text file.
        QCOMPARE(back.at(landmark.first)[i], landmark.second[i]);
      }
    }
  }

  void landmarkFileTexts()
  {
    LandmarksMapType one;
    one["AC"] = Point(1.5, -2, 0);
    one[""] = Point(9, 9, 9);
    const std::string markups = Path("one.fcsv");
    WriteITKtoTarnel3Lmk(markups, one, TARNEL_MARKUPS_FCSV);
    // The whole text is compared, so a change in header, column order or number format shows up.
    // The point (1.5, -2, 0) is written as -1.5,2,0: x and y change sign on the way out and z does
    // not.
    QCOMPARE(ReadWhole(markups),
      std::string("# Markups fiducial file version = 4.6\n"
                  "# CoordinateSystem = 0\n"
                  "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n"
                  "vtkKSDLMarkupsFiducialNode_0,-1.5,2,0,0,0,0,1,1,1,0,AC,,\n"));
    const std::string list = Path("empty.fcsv");
    WriteITKtoTarnel3Lmk(list, LandmarksMapType(), TARNEL_FIDUCIAL_LIST_FCSV);
    const std::string text = ReadWhole(list);
    // The text after this prefix on the first line is not compared; the fixed header lines are
    // matched from the line end onwards.
    QVERIFY(text.find("#Fiducial List file ") == 0);
    QVERIFY(text.find("\n#numPoints = 0\n#symbolScale = 5\n#visibility = 1\n#textScale = 4.5\n#color = 0.4,1,1\n"
                      "#selectedColor = 1,0.5,0.5\n#label,x,y,z,sel,vis\n") != std::string::npos);
    // The first line and the seven header lines matched above make eight, so no point line follows
    // for an empty map.
    QCOMPARE(int(std::count(text.begin(), text.end(), '\n')), 8);
  }

  void readsMarkupsCoordinateSystems_data()
  {
    QTest::addColumn<QString>("line");
    // True where the reader must turn the signs of x and y. That is the case for RAS, for its
    // number 0 and for a file without the line; LPS and 1 keep the values.
    QTest::addColumn<bool>("negated");
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("LPS") << "# CoordinateSystem = LPS" << false;
    QTest::newRow("1") << "# CoordinateSystem = 1" << false;
    QTest::newRow("0") << "# CoordinateSystem = 0" << true;
    QTest::newRow("RAS") << "#CoordinateSystem=RAS" << true;
    // A line that also holds the version is not taken as naming the system, so its LPS has no
    // effect and the signs are turned as if the line were absent.
    QTest::newRow("version and system on one line") << "# version 5 CoordinateSystem = LPS" << true;
  }

  void readsMarkupsCoordinateSystems()
  {
    QFETCH(QString, line);
    QFETCH(bool, negated);
    std::string text = "# Markups fiducial file version = 4.6\n";
    if (!line.isEmpty())
    {
      text += line.toStdString() + "\n";
    }
    // The name is the twelfth field, AC, and not the id p0 in front. The lookup below would throw
    // if the reader used the id as key.
    text += "p0,1,2,3,0,0,0,1,1,1,0,AC,,\n";
    const LandmarksMapType landmarks = ReadTarnel3toITKLmk(WriteText("system.fcsv", text));
    QCOMPARE(landmarks.size(), std::size_t(1));
    const itk::Point<double, 3> point = landmarks.at("AC");
    QCOMPARE(point[0], negated ? -1.0 : 1.0);
    QCOMPARE(point[1], negated ? -2.0 : 2.0);
    // The third coordinate is the same in both systems, so it is compared without regard to the
    // flag.
    QCOMPARE(point[2], 3.0);
  }

  void readsFiducialListAndKeepsLaterPoints()
  {
    // The first line also contains the words that open the other format. The file must still be
    // read as a fiducial list, where the name is the first field.
    const std::string name = WriteText("list.fcsv", "#Fiducial List file /somewhere Markups fiducial file\n"
                                                    "#numPoints = 2\n"
                                                    "AC,1,2,3,1,1\n"
                                                    "\n"
                                                    "AC,4,5,6,1,1\n"
                                                    "PC, 7.5,8,9\n");
    const LandmarksMapType landmarks = ReadTarnel3toITKLmk(name);
    // Three point lines give two landmarks: the blank line is skipped, and the second AC replaces
    // the first, so its x is -4 and not -1. The PC line shows that a space before a number and
    // missing trailing fields are accepted.
    QCOMPARE(landmarks.size(), std::size_t(2));
    QCOMPARE(landmarks.at("AC")[0], -4.0);
    QCOMPARE(landmarks.at("PC")[0], -7.5);
    QCOMPARE(landmarks.at("PC")[2], 9.0);
  }

  void landmarkFileErrors()
  {
    // Collects what the failing calls print, for the check on the error stream at the end of this
    // slot. It must therefore be created before the first of them.
    GANTROTest::CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(ReadTarnel3toITKLmk(Path("none.fcsv")), itk::ImageFileReaderException);
    try
    {
      // The header stops short of the full wording used in the other files, so the format is not
      // recognised and the point line does not matter.
      ReadTarnel3toITKLmk(WriteText("odd.fcsv", "# Markups fiducial\np0,1,2,3\n"));
      QFAIL("an unrecognised file was read");
    }
    catch (itk::ExceptionObject& e)
    {
      // The text is compared in full, with its doubled prefix and two spaces, so rewording the
      // message breaks this test.
      QCOMPARE(std::string(e.GetDescription()),
        "ITK ERROR: ERROR:  Unrecognized landmark file format for " + Path("odd.fcsv"));
    }
    QVERIFY_EXCEPTION_THROWN(ReadTarnel3toITKLmk(WriteText("blank.fcsv", "")), itk::ExceptionObject);
    // A coordinate that is not a number, or a short line, is an error that
    // names the file, not a point at 0.
    try
    {
      ReadTarnel3toITKLmk(
        WriteText("bad.fcsv", "# Markups fiducial file version = 4.6\np0,x,2,3,0,0,0,1,1,1,0,AC,,\n"));
      QFAIL("a garbage coordinate was read");
    }
    catch (itk::ExceptionObject& e)
    {
      // Lines are counted from 1 with the header included, which makes the first point line number
      // 2.
      QVERIFY(std::string(e.GetDescription()).find("line 2 of " + Path("bad.fcsv")) != std::string::npos);
    }
    QVERIFY_EXCEPTION_THROWN(
      ReadTarnel3toITKLmk(WriteText("short.fcsv", "# Markups fiducial file version = 4.6\np0,1,2,3\n")),
      itk::ExceptionObject);
    QVERIFY_EXCEPTION_THROWN(ReadTarnel3toITKLmk(WriteText("listbad.fcsv", "#Fiducial List file\nAC,1,two,3\n")),
      itk::ExceptionObject);

    // Writing: formats that name none, names the file could not hold, and a
    // folder that does not exist; an existing file stays as it was.
    LandmarksMapType landmarks;
    landmarks["AC"] = Point(1, 2, 3);
    // The content serves as a marker: if a failing write opened the file before checking its
    // arguments, the text would be gone.
    const std::string kept = WriteText("kept.fcsv", "old");
    try
    {
      WriteITKtoTarnel3Lmk(kept, landmarks, TARNEL_FCSV_END);
      QFAIL("format 3 was written");
    }
    catch (itk::ExceptionObject& e)
    {
      QCOMPARE(std::string(e.GetDescription()),
        std::string("ITK ERROR: ERROR:  MODE NOT IMPLEMENTED FOR LANDMARK WRITING (TARNEL_FCSV_END)"));
    }
    try
    {
      // A number that belongs to no named format takes a different message, which carries the
      // number itself.
      WriteITKtoTarnel3Lmk(kept, landmarks, static_cast<TARNEL_LANDMARK_FILE_ENUMERATION>(7));
      QFAIL("format 7 was written");
    }
    catch (itk::ExceptionObject& e)
    {
      QCOMPARE(std::string(e.GetDescription()),
        std::string("ITK ERROR: ERROR:  MODE NOT IMPLEMENTED FOR LANDMARK WRITING (No Match): 7"));
    }
    // A comma inside a name would split into an extra column when the file is read again, so the
    // writer refuses the name.
    landmarks["left, upper"] = Point(0, 0, 0);
    QVERIFY_EXCEPTION_THROWN(WriteITKtoTarnel3Lmk(kept, landmarks, TARNEL_MARKUPS_FCSV), itk::ExceptionObject);
    // Read after three refused writes to the same path, so one look covers the two bad formats and
    // the bad name.
    QCOMPARE(ReadWhole(kept), std::string("old"));
    // With the bad name still in the map the next call could fail for that reason, and not because
    // of the folder.
    landmarks.erase("left, upper");
    QVERIFY_EXCEPTION_THROWN(WriteITKtoTarnel3Lmk(Path("no/such/folder/x.fcsv"), landmarks),
      itk::ImageFileReaderException);
    QVERIFY(capture.Errors().find("Error: Can't write Tarnel3 landmark file ") != std::string::npos);
  }

  void landmarkWeights()
  {
    // A heading, a comment, a blank line and spaces around an entry are all tolerated, which
    // leaves one landmark.
    const std::string name = WriteText("weights.csv", "Landmark,Weight\n# a comment\n\n   AC,0.1   \n");
    const LandmarksWeightMapType weights = ReadLandmarkWeights(name);
    QCOMPARE(weights.size(), std::size_t(1));
    // This is 0.1 rounded to float and widened to double again, so weights have float precision.
    // The plain double 0.1 differs by about 1.5e-9, too much for QCOMPARE to accept.
    QCOMPARE(weights.at("AC"), 0.10000000149011612);
    GANTROTest::CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(ReadLandmarkWeights(Path("none.csv")), itk::ImageFileReaderException);
    // A word in place of the weight is an error here, although the heading above also has one;
    // skipping is not extended to every line without a number. The call after it lacks the comma.
    QVERIFY_EXCEPTION_THROWN(ReadLandmarkWeights(WriteText("w2.csv", "AC,heavy\n")), itk::ExceptionObject);
    QVERIFY_EXCEPTION_THROWN(ReadLandmarkWeights(WriteText("w3.csv", "AC 0.5\n")), itk::ExceptionObject);
  }

  // --- diffusion metadata ------------------------------------------------

  void emptyDictionary()
  {
    DWIMetaDataDictionaryValidator validator;
    QVERIFY(validator.GetGradientTable().empty());
    QCOMPARE(validator.GetGradientCount(), 0);
    QCOMPARE(validator.GetBValue(), 0.0);
    QCOMPARE(validator.GetModality(), std::string());
    // Four entries come back even with nothing stored, and a missing one reads as three question
    // marks.
    QCOMPARE(validator.GetCenterings(), DWIMetaDataDictionaryValidator::StringVectorType(4, "???"));
    for (double thickness : validator.GetThicknesses())
    {
      // NaN marks an axis without a thickness. It does not compare equal to itself, hence isnan.
      QVERIFY(std::isnan(thickness));
    }
    // A single gradient and the measurement frame have no neutral default, so asking for an absent
    // one throws, unlike the getters above.
    QVERIFY_EXCEPTION_THROWN(validator.GetGradient(0), itk::ExceptionObject);
    QVERIFY_EXCEPTION_THROWN(validator.GetMeasurementFrame(), itk::ExceptionObject);
  }

  void gradientTables()
  {
    DWIMetaDataDictionaryValidator validator;
    validator.SetStringDictObject("DWMRI_gradient_0000", "0 0 0");
    validator.SetStringDictObject("DWMRI_gradient_0001", "1 0 0");
    validator.SetStringDictObject("DWMRI_gradient_0002", "0 1 0");
    DWIMetaDataDictionaryValidator::GradientTableType table = validator.GetGradientTable();
    QCOMPARE(int(table.size()), 3);
    QCOMPARE(table[1][0], 1.0);
    QCOMPARE(table[2][1], 1.0);
    QCOMPARE(validator.GetGradientKeyString(7), std::string("DWMRI_gradient_0007"));
    // Four digits are a minimum width: 7 is padded to 0007, while 12345 is written in full and not
    // cut.
    QCOMPARE(validator.GetGradientKeyString(12345), std::string("DWMRI_gradient_12345"));
    QCOMPARE(validator.GetIndexedKeyString("NRRD_centerings", 2), std::string("NRRD_centerings[2]"));

    // Rewriting two leaves 0000 and 0001 and erases the rest up to a gap.
    validator.SetStringDictObject("DWMRI_gradient_0003", "0 0 1");
    validator.SetStringDictObject("DWMRI_gradient_0004", "1 1 0");
    // Leaves 0005 and 0006 missing on purpose. Rewriting the table erases 0002 to 0004 and ends at
    // that gap, so this entry survives.
    validator.SetStringDictObject("DWMRI_gradient_0007", "1 1 1");
    DWIMetaDataDictionaryValidator::GradientTableType two(2);
    two[0][0] = 0.7071067812;
    two[0][1] = 0.7071067812;
    two[0][2] = 0;
    two[1].fill(0.5);
    validator.SetGradientTable(two);
    const itk::MetaDataDictionary& dictionary = validator.GetMetaDataDictionary();
    QVERIFY(dictionary.HasKey("DWMRI_gradient_0001"));
    QVERIFY(!dictionary.HasKey("DWMRI_gradient_0002"));
    QVERIFY(!dictionary.HasKey("DWMRI_gradient_0004"));
    QVERIFY(dictionary.HasKey("DWMRI_gradient_0007"));
    std::string text;
    itk::ExposeMetaData<std::string>(dictionary, "DWMRI_gradient_0000", text);
    // Components are stored as text with six decimals, so 0.7071067812 becomes 0.707107 and the
    // later digits are lost.
    QCOMPARE(text, std::string("0.707107 0.707107 0.000000"));
    validator.DeleteGradientTable();
    QVERIFY(validator.GetGradientTable().empty());
  }

  void gradientIndicesBeyondFourDigits()
  {
    DWIMetaDataDictionaryValidator validator;
    // Indices run to 10001, past the point where keys grow from four digits to five. In the
    // dictionary's text order 10000 comes before 9999, so a table filled in key order would be
    // scrambled.
    DWIMetaDataDictionaryValidator::GradientTableType table(10002);
    for (std::size_t i = 0; i < table.size(); ++i)
    {
      // Each gradient carries its own index as first component, so a misplaced entry is seen by
      // its value.
      table[i][0] = double(i);
      table[i][1] = 0;
      table[i][2] = 0;
    }
    validator.SetGradientTable(table);
    const DWIMetaDataDictionaryValidator::GradientTableType back = validator.GetGradientTable();
    QCOMPARE(back.size(), table.size());
    for (std::size_t i : { std::size_t(0), std::size_t(9999), std::size_t(10000), std::size_t(10001) })
    {
      QCOMPARE(back[i][0], double(i));
    }
  }

  void gradientCountWithRepetitions()
  {
    DWIMetaDataDictionaryValidator validator;
    validator.SetStringDictObject("DWMRI_gradient_0000", "0 0 0");
    validator.SetStringDictObject("DWMRI_gradient_0001", "1 0 0");
    validator.SetStringDictObject("DWMRI_NEX_0001", "3");
    // Text entries, as a NRRD file read from disk gives them: no count added.
    QCOMPARE(validator.GetGradientCount(), 2);
    // Stored as an int, unlike the text entry above. The type matters because ITK's typed lookup
    // finds an entry only under the type it was stored with; here the count rises from 2 to 6.
    itk::EncapsulateMetaData<int>(validator.GetMetaDataDictionary(), "DWMRI_NEX", 2);
    QCOMPARE(validator.GetGradientCount(), 6);
  }

  void scalarsFramesAndAxes()
  {
    DWIMetaDataDictionaryValidator validator;
    validator.SetBValue(1000);
    std::string text;
    itk::ExposeMetaData<std::string>(validator.GetMetaDataDictionary(), "DWMRI_b-value", text);
    // Written without decimals or a unit, although the value is a double when read back.
    QCOMPARE(text, std::string("1000"));
    validator.SetStringDictObject("DWMRI_b-value", "1000.0 s/mm2");
    // The number at the start of the text is used and the unit after it ignored.
    QCOMPARE(validator.GetBValue(), 1000.0);

    GANTROTest::CaptureStreams capture;
    validator.SetModality("DTI");
    // An unknown modality is reported but still stored; the message is a warning and does not
    // reject the value. The same goes for the centering "node" below.
    QCOMPARE(validator.GetModality(), std::string("DTI"));
    validator.SetCenterings({ "cell", "node" });
    QCOMPARE(capture.Output(),
      std::string("ERROR: DTI Not a valid modality\nERROR: 1 node Not a valid NRRD_centerings\n"));
    const auto centerings = validator.GetCenterings();
    QCOMPARE(centerings[0], std::string("cell"));
    QCOMPARE(centerings[1], std::string("node"));
    // Two centerings were given, so the third has no key, and its placeholder comes from the
    // getter and not from the dictionary.
    QCOMPARE(centerings[2], std::string("???"));
    QVERIFY(!validator.GetMetaDataDictionary().HasKey("NRRD_centerings[2]"));

    validator.SetThicknesses({ std::nan(""), 1.5 });
    // A NaN thickness is left out and not written as text, yet the value after it keeps its own
    // index 1.
    QVERIFY(!validator.GetMetaDataDictionary().HasKey("NRRD_thicknesses[0]"));
    QCOMPARE(validator.GetThicknesses()[1], 1.5);

    DWIMetaDataDictionaryValidator::RotationMatrixType frame;
    frame.Fill(0.0);
    // The two off-diagonal entries differ in sign, so a frame stored by columns instead of rows
    // would come back with them exchanged.
    frame(0, 1) = 1;
    frame(1, 0) = -1;
    frame(2, 2) = 1;
    validator.SetMeasurementFrame(frame);
    std::vector<std::vector<double>> stored;
    itk::ExposeMetaData(validator.GetMetaDataDictionary(), "NRRD_measurement frame", stored);
    QCOMPARE(stored[0][1], 1.0);
    QCOMPARE(stored[1][0], -1.0);
    QCOMPARE(validator.GetMeasurementFrame(), frame);
  }

  // --- thread guard and version -------------------------------------------

  void threadGuard()
  {
    // Remembered so that the end of the test can show the process-wide count is back, whatever the
    // machine's default is.
    const auto before = itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads();
    {
      GANTROUtils::StackPushITKDefaultNumberOfThreads guard(4);
      QCOMPARE(int(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads()), 4);
      {
        ScopedEnvironment nslots("NSLOTS", "3");
        // A count of 0 asks for the number from NSLOTS. The variable is declared first, so it is
        // in place when the guard is built and outlives it.
        GANTROUtils::StackPushITKDefaultNumberOfThreads inner(0);
        QCOMPARE(int(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads()), 3);
      }
      QCOMPARE(int(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads()), 4);
      {
        ScopedEnvironment nslots("NSLOTS", "abc");
        GANTROUtils::StackPushITKDefaultNumberOfThreads inner(-1);
        // NSLOTS is not a number here, so the count stays at the 4 set by the enclosing guard.
        QCOMPARE(int(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads()), 4);
      }
      {
        ScopedEnvironment nslots("NSLOTS", nullptr);
        // With neither a count nor NSLOTS, the physical core count is used, limited by ITK's
        // maximum. A machine with 8 cores and a maximum of 128 gives 8.
        GANTROUtils::StackPushITKDefaultNumberOfThreads inner(-1);
        itksys::SystemInformation information;
        information.RunCPUCheck();
        const unsigned int cores = information.GetNumberOfPhysicalCPU();
        const unsigned int maximum = itk::MultiThreaderBase::GetGlobalMaximumNumberOfThreads();
        QCOMPARE(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads(), std::min(cores, maximum));
      }
    }
    QCOMPARE(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads(), before);
    try
    {
      GANTROUtils::StackPushITKDefaultNumberOfThreads guard(2);
      // Leaves the scope by an exception, so the guard's destructor has to put the count back
      // during unwinding.
      throw std::runtime_error("run failed");
    }
    catch (const std::runtime_error&)
    {
    }
    QCOMPARE(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads(), before);
  }

  void versionTexts()
  {
    QCOMPARE(GANTROTools::Version::MajorVersion(), 5);
    QCOMPARE(GANTROTools::Version::MinorVersion(), 8);
    QCOMPARE(GANTROTools::Version::PatchVersion(), 0);
    QCOMPARE(GANTROTools::Version::TweakVersion(), 0);
    // The exact texts and numbers are fixed here, so a new version number needs these lines
    // changed as well.
    QCOMPARE(GANTROTools::Version::VersionString(), std::string("5.8.0..postPOSTTAG-gDIST"));
    const std::string extended = GANTROTools::Version::ExtendedVersionString();
    // Just the start is compared, because what follows it depends on the build.
    QVERIFY(extended.find("GANTROTools Version: 5.8.0..postPOSTTAG-gDIST\nCompiled: ") == 0);
    QCOMPARE(extended.back(), '\n');
    GANTROTest::CaptureStreams capture;
    FFTWInit("/any/where");
    GANTRORegisterAlternateIO();
    // The output of both calls is compared as a whole, so the notice must appear once and nothing
    // else may be printed. It applies to a build of ITK without both FFTW options.
    QCOMPARE(capture.Output(),
      std::string("ITK was not built with ITK_USE_FFTWF:BOOL=ON && ITK_USE_FFTWD:BOOL=ON,so performance of tools "
                  "that depend on fft's (like this one) will be substantially slower\n"));
  }

  void imageFormatsAreRegisteredInOrder()
  {
    // The library registers the suite's image formats when it is loaded;
    // a file several could read goes to the first registered.
    std::list<itk::LightObject::Pointer> all = itk::ObjectFactoryBase::CreateAllInstance("itkImageIOBase");
    std::vector<std::string> names;
    for (const auto& io : all)
    {
      names.emplace_back(io->GetNameOfClass());
    }
    const std::vector<std::string> expected = { "BMPImageIO", "BioRadImageIO", "Bruker2dseqImageIO", "GDCMImageIO",
      "GE4ImageIO", "GE5ImageIO", "GiplImageIO", "HDF5ImageIO", "JPEGImageIO", "JPEG2000ImageIO", "LSMImageIO",
      "MGHImageIO", "MINCImageIO", "MRCImageIO", "MetaImageIO", "NiftiImageIO", "NrrdImageIO", "PNGImageIO",
      "StimulateImageIO", "TIFFImageIO", "VTKImageIO" };
    // Comparing complete lists makes a missing, added, repeated or moved format fail, and not just
    // an absent one.
    QCOMPARE(names, expected);
  }

  void frontObjectMasksComeBackModifiable()
  {
    // Each mask is set read-only and comes back through its modifiable and
    // non-const getters as the same object, which can be changed in place;
    // setting one marks the front object modified.
    using MaskType = itk::ImageMaskSpatialObject<3>;
    auto helper = itk::GANTROFitHelper::New();
    // Before a mask is set the getters give null, so callers have to test for it.
    QVERIFY(helper->GetModifiableFixedBinaryVolume() == nullptr);
    QVERIFY(helper->GetModifiableMovingBinaryVolume() == nullptr);
    auto fixedMask = MaskType::New();
    auto movingMask = MaskType::New();
    const itk::ModifiedTimeType before = helper->GetMTime();
    helper->SetFixedBinaryVolume(fixedMask.GetPointer());
    helper->SetMovingBinaryVolume(movingMask.GetPointer());
    QVERIFY(helper->GetMTime() > before);

    itk::GANTROFitHelper* writable = helper.GetPointer();
    // The same object seen as const, which makes the calls below choose the const overload of each
    // getter.
    const itk::GANTROFitHelper* readOnly = helper.GetPointer();
    QVERIFY(writable->GetModifiableFixedBinaryVolume() == fixedMask.GetPointer());
    QVERIFY(writable->GetFixedBinaryVolume() == fixedMask.GetPointer());
    QVERIFY(readOnly->GetFixedBinaryVolume() == fixedMask.GetPointer());
    QVERIFY(writable->GetModifiableMovingBinaryVolume() == movingMask.GetPointer());
    QVERIFY(writable->GetMovingBinaryVolume() == movingMask.GetPointer());
    QVERIFY(readOnly->GetMovingBinaryVolume() == movingMask.GetPointer());

    writable->GetModifiableFixedBinaryVolume()->SetDefaultInsideValue(7.0);
    // The change was made through the front object and is read through the test's own pointer,
    // which works only if no copy lies between them.
    QCOMPARE(fixedMask->GetDefaultInsideValue(), 7.0);
  }

  void transformFormatsAreRegisteredInOrder()
  {
    // The transform formats of the tools that read or write transform files,
    // in their order, each once.
    std::vector<std::string> names;
    for (itk::ObjectFactoryBase* factory : itk::ObjectFactoryBase::GetRegisteredFactories())
    {
      const std::string name = factory->GetNameOfClass();
      // 18 is the length of the suffix. The size is tested first because the subtraction is
      // unsigned and would wrap for a short name. TxtTransformIOFactory has 21 characters and is
      // compared from position 3.
      if (name.size() > 18 && name.compare(name.size() - 18, 18, "TransformIOFactory") == 0)
      {
        names.push_back(name);
      }
    }
    const std::vector<std::string> expected = { "HDF5TransformIOFactory", "MatlabTransformIOFactory",
      "TxtTransformIOFactory" };
    QCOMPARE(names, expected);
  }
};

QObject* NewGANTROMetadataTest()
{
  return new GANTROMetadataTest;
}

#include "GANTROMetadataTest.moc"
