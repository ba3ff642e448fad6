/*
 * Drives the registration tool through its command line and judges each run by its exit code, its
 * error text, the return-parameter file and the transform file it leaves. Most tests build moving
 * landmarks by applying a known transform to the fixed ones, run the tool, read both files back
 * and compare them with what went in. Others give it input it must refuse, or a fit that breaks
 * down, and check which files are left behind. The tests share one pair of file names, so the run
 * helper deletes both files before it starts the tool.
 */
#include "CLIToolTestSupport.h"

#include <itkAffineTransform.h>
#include <itkEuler3DTransform.h>
#include <itkTransformFileReader.h>

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace CLIToolTest;

namespace
{
using PointType = itk::Point<double, 3>;
using AffineType = itk::AffineTransform<double, 3>;

// Gives "x,y,z" with up to nine significant digits, enough to carry any float unchanged. The tool
// holds landmarks as floats, so computed coordinates reach the fit rounded; the tolerances below
// allow for that.
std::string pointText(const PointType& point)
{
  return QString("%1,%2,%3").arg(point[0], 0, 'g', 9).arg(point[1], 0, 'g', 9).arg(point[2], 0, 'g', 9).toStdString();
}

/// Landmarks at the corners of an irregular solid, in millimetres.
std::vector<PointType> fixedLandmarks()
{
  // The points do not lie in one plane, which an invertible affine fit needs. Tests that want
  // fewer pairs cut the list from the end, so the order matters and no test may ask for more than
  // six.
  const double coordinates[][3] = { { 10, 20, 30 }, { -35, 12, 8 }, { 22, -40, 15 }, { 5, 7, -50 }, { -18, -25, -12 },
    { 40, 33, -7 } };
  std::vector<PointType> points;
  for (const auto& c : coordinates)
  {
    PointType point;
    point[0] = c[0];
    point[1] = c[1];
    point[2] = c[2];
    points.push_back(point);
  }
  return points;
}

// Maps each name to its value as text. A file that cannot be opened gives an empty map, and a
// later at() on a missing name then throws.
std::map<std::string, std::string> readReturnParameters(const std::string& fileName)
{
  std::map<std::string, std::string> values;
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return values;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
  {
    // Cuts at the first separator only, so a message may itself contain " = ". For "rms = -1" the
    // index is 3: the name is the first 3 characters and the value starts at 6.
    const int equals = line.indexOf(" = ");
    if (equals > 0)
      values[line.left(equals).toStdString()] = line.mid(equals + 3).toStdString();
  }
  return values;
}

// Null when the file cannot be read, holds no transform, or holds one of another type first;
// callers must check before they dereference.
AffineType::Pointer readAffine(const std::string& fileName)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  try
  {
    reader->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return nullptr;
  }
  if (reader->GetTransformList()->empty())
    return nullptr;
  // The smart pointer returned takes its own reference before the local reader is destroyed, so
  // the transform outlives it.
  return dynamic_cast<AffineType*>(reader->GetTransformList()->front().GetPointer());
}

// A file that cannot be opened reads as empty, so a search for expected text in it fails as it
// should.
QByteArray contents(const std::string& fileName)
{
  QFile file(QString::fromStdString(fileName));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs the private slots in the order they are declared; the helpers above them are plain
// methods and are not run as tests.
class FiducialRegistrationTest : public ToolTest
{
  Q_OBJECT

public:
  FiducialRegistrationTest()
    : ToolTest("FiducialRegistration")
  {
  }

private:
  /// The command line of a run on the given landmark pairs.
  std::vector<std::string> landmarkArguments(const std::vector<PointType>& fixed, const std::vector<PointType>& moving)
  {
    // The flag is repeated for each point, and the tool pairs points by their position in each
    // list. All fixed points can therefore come before all moving ones, and lists of unequal
    // length can be passed on purpose.
    std::vector<std::string> arguments;
    for (const PointType& point : fixed)
      arguments.insert(arguments.end(), { "--fixedLandmarks", pointText(point) });
    for (const PointType& point : moving)
      arguments.insert(arguments.end(), { "--movingLandmarks", pointText(point) });
    return arguments;
  }

  /// Runs with the transform file and the return file of the test folder.
  int run(std::vector<std::string> arguments, const std::string& type)
  {
    // Without this, a file left by an earlier test could satisfy a check, or break one that
    // expects no file.
    QFile::remove(QString::fromStdString(this->Path("transform.txt")));
    QFile::remove(QString::fromStdString(this->Path("return.txt")));
    // The transform path is left to the caller, because some tests omit it or point it at a folder
    // that cannot be written to.
    arguments.insert(arguments.end(), { "--transformType", type, "--returnparameterfile", this->Path("return.txt") });
    return RunTool(this->Host, arguments);
  }

private slots:
  // When this fails, Qt Test skips the remaining tests, so they can rely on a loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Fiducial Registration", 6);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
  }

  void recoversRigidTransform()
  {
    // Moving landmarks: the fixed ones rotated about three axes and shifted.
    auto known = itk::Euler3DTransform<double>::New();
    // Angles are in radians. The center stays at the origin, whereas the tool writes the fixed
    // centroid as center; the two translations then differ for the same mapping, so the test
    // compares matrices and mapped points instead.
    known->SetRotation(0.2, -0.35, 0.5);
    itk::Euler3DTransform<double>::OutputVectorType shift;
    shift[0] = 12.5;
    shift[1] = -7.25;
    shift[2] = 30;
    known->SetTranslation(shift);
    const std::vector<PointType> fixed = fixedLandmarks();
    std::vector<PointType> moving;
    for (const PointType& point : fixed)
      moving.push_back(known->TransformPoint(point));
    std::vector<std::string> arguments = this->landmarkArguments(fixed, moving);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Rigid"), 0);

    const auto values = readReturnParameters(this->Path("return.txt"));
    QCOMPARE(values.at("outputMessage"), std::string("Success"));
    QVERIFY2(std::stod(values.at("rms")) < 1e-5, values.at("rms").c_str());
    // The rigid fit is copied into an affine transform before it is written, so the file names the
    // affine type.
    QVERIFY(contents(this->Path("transform.txt")).contains("AffineTransform_double_3_3"));
    AffineType::Pointer written = readAffine(this->Path("transform.txt"));
    QVERIFY(written);
    for (unsigned int i = 0; i < 3; ++i)
      for (unsigned int j = 0; j < 3; ++j)
        QVERIFY(std::abs(written->GetMatrix()[i][j] - known->GetMatrix()[i][j]) < 1e-6);
    // The fixed coordinates are whole numbers, exact as floats, so the center can be held to a
    // much tighter tolerance than the mapped points. In x the sum is 24 over six points, giving 4.
    PointType centroid;
    centroid.Fill(0);
    for (const PointType& point : fixed)
      for (unsigned int i = 0; i < 3; ++i)
        centroid[i] += point[i] / fixed.size();
    for (unsigned int i = 0; i < 3; ++i)
      QVERIFY(std::abs(written->GetCenter()[i] - centroid[i]) < 1e-9);
    // Also pins the direction: the file maps fixed to moving, not the reverse.
    for (std::size_t n = 0; n < fixed.size(); ++n)
      QVERIFY(written->TransformPoint(fixed[n]).EuclideanDistanceTo(moving[n]) < 1e-4);
  }

  // One pair is enough here because the three-point minimum exempts translations. The expected
  // shift is moving minus fixed: 4 - 1 = 3, -6 - 2 = -8 and 10.5 - 3 = 7.5.
  void translationOfOnePair()
  {
    PointType fixed;
    fixed[0] = 1;
    fixed[1] = 2;
    fixed[2] = 3;
    PointType moving;
    moving[0] = 4;
    moving[1] = -6;
    moving[2] = 10.5;
    std::vector<std::string> arguments = this->landmarkArguments({ fixed }, { moving });
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Translation"), 0);
    const auto values = readReturnParameters(this->Path("return.txt"));
    QCOMPARE(values.at("rms"), std::string("0"));
    QCOMPARE(values.at("outputMessage"), std::string("Success"));
    AffineType::Pointer written = readAffine(this->Path("transform.txt"));
    QVERIFY(written);
    // The tool overwrites the fitted rotation with the identity, so the matrix must match exactly,
    // without a tolerance.
    QVERIFY(written->GetMatrix().GetVnlMatrix().is_identity());
    QCOMPARE(written->GetTranslation()[0], 3.0);
    QCOMPARE(written->GetTranslation()[1], -8.0);
    QCOMPARE(written->GetTranslation()[2], 7.5);
    QCOMPARE(written->GetCenter()[0], 1.0);
    QCOMPARE(written->GetCenter()[2], 3.0);
  }

  void similarityRecoversScale()
  {
    // Moving landmarks: the fixed ones scaled by 2 about their centroid,
    // rotated and shifted.
    const std::vector<PointType> fixed = fixedLandmarks();
    PointType centroid;
    centroid.Fill(0);
    for (const PointType& point : fixed)
      for (unsigned int i = 0; i < 3; ++i)
        centroid[i] += point[i] / fixed.size();
    auto rotation = itk::Euler3DTransform<double>::New();
    rotation->SetRotation(0.1, 0.2, -0.3);
    std::vector<PointType> moving;
    for (const PointType& point : fixed)
    {
      PointType scaled;
      // Leaves the points centered on the origin, so after rotation and shift the moving centroid
      // is (5, 0, 0). With each moving offset equal to 2 R f, the tool's ratio of sums becomes 2
      // sum |f|^2 / sum |f|^2 = 2.
      for (unsigned int i = 0; i < 3; ++i)
        scaled[i] = 2 * (point[i] - centroid[i]);
      PointType result = rotation->TransformPoint(scaled);
      result[0] += 5;
      moving.push_back(result);
    }
    std::vector<std::string> arguments = this->landmarkArguments(fixed, moving);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Similarity"), 0);
    auto values = readReturnParameters(this->Path("return.txt"));
    QVERIFY2(std::stod(values.at("rms")) < 1e-5, values.at("rms").c_str());
    AffineType::Pointer written = readAffine(this->Path("transform.txt"));
    QVERIFY(written);
    // The similarity's matrix already includes the scale, hence the factor 2 on the pure rotation.
    for (unsigned int i = 0; i < 3; ++i)
      for (unsigned int j = 0; j < 3; ++j)
        QVERIFY(std::abs(written->GetMatrix()[i][j] - 2 * rotation->GetMatrix()[i][j]) < 1e-6);
    // A rigid fit cannot follow the scale.
    QCOMPARE(this->run(arguments, "Rigid"), 0);
    values = readReturnParameters(this->Path("return.txt"));
    // Mapped back to the fixed space, each point lands twice as far from the centroid as it
    // should. The residual is then the root mean square distance from the centroid, about 43.6 for
    // these points.
    QVERIFY2(std::stod(values.at("rms")) > 1, values.at("rms").c_str());
  }

  void recoversAffineTransform()
  {
    const std::vector<PointType> fixed = fixedLandmarks();
    AffineType::Pointer known = AffineType::New();
    AffineType::MatrixType matrix;
    // Includes shear and uneven scaling, which neither a rigid nor a similarity fit could follow.
    // The determinant is about 1.21, so the inverse the tool needs for its residual exists.
    const double m[3][3] = { { 1.1, 0.2, -0.1 }, { 0.05, 0.9, 0.3 }, { -0.2, 0.1, 1.3 } };
    for (unsigned int i = 0; i < 3; ++i)
      for (unsigned int j = 0; j < 3; ++j)
        matrix[i][j] = m[i][j];
    known->SetMatrix(matrix);
    AffineType::OutputVectorType shift;
    shift[0] = -3;
    shift[1] = 8;
    shift[2] = 1;
    known->SetTranslation(shift);
    std::vector<PointType> moving;
    for (const PointType& point : fixed)
      moving.push_back(known->TransformPoint(point));
    std::vector<std::string> arguments = this->landmarkArguments(fixed, moving);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Affine"), 0);
    const auto values = readReturnParameters(this->Path("return.txt"));
    QVERIFY2(std::stod(values.at("rms")) < 1e-5, values.at("rms").c_str());
    AffineType::Pointer written = readAffine(this->Path("transform.txt"));
    QVERIFY(written);
    for (std::size_t n = 0; n < fixed.size(); ++n)
      QVERIFY(written->TransformPoint(fixed[n]).EuclideanDistanceTo(moving[n]) < 1e-4);
    // Unlike the rigid fit, the affine fit leaves the center at the origin.
    QCOMPARE(written->GetCenter()[0], 0.0);
  }

  // Each row is one run of checkFailures. The error lines are listed in the order of the tool's
  // checks, since the first one is also the message handed back.
  void checkFailures_data()
  {
    QTest::addColumn<int>("fixedCount");
    QTest::addColumn<int>("movingCount");
    QTest::addColumn<bool>("withOutput");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("errorLines");
    const QString sizes = "Fixed and moving landmark lists must be of the same size and contain at least one point";
    const QString three =
      "At least 3 fixed landmark fiducial points must be specified for Rigid or Similarity transforms";
    QTest::newRow("4 and 5") << 4 << 5 << true << "Rigid" << QStringList{ sizes };
    // Empty lists fail two checks, and both are reported: the size check and the three-point
    // minimum.
    QTest::newRow("none") << 0 << 0 << true << "Rigid" << QStringList{ sizes, three + ", have 0" };
    QTest::newRow("no output") << 4 << 4 << false << "Rigid" << QStringList{ "An output transform must be specified" };
    QTest::newRow("two rigid") << 2 << 2 << true << "Rigid" << QStringList{ three + ", have 2" };
    QTest::newRow("two similarity") << 2 << 2 << true << "Similarity" << QStringList{ three + ", have 2" };
    // The minimum applies to every type other than Translation, so affine gets the same text.
    QTest::newRow("two affine") << 2 << 2 << true << "Affine" << QStringList{ three + ", have 2" };
  }

  void checkFailures()
  {
    // A failed check is handed back through the return parameters: RMS -1
    // and the first failing check's message; no transform is written.
    QFETCH(int, fixedCount);
    QFETCH(int, movingCount);
    QFETCH(bool, withOutput);
    QFETCH(QString, type);
    QFETCH(QStringList, errorLines);
    std::vector<PointType> fixed = fixedLandmarks();
    std::vector<PointType> moving = fixedLandmarks();
    fixed.resize(fixedCount);
    moving.resize(movingCount);
    std::vector<std::string> arguments = this->landmarkArguments(fixed, moving);
    if (withOutput)
      arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    // A failed check still exits with 0; the caller learns of it from the return file.
    QCOMPARE(this->run(arguments, type.toStdString()), 0);
    QCOMPARE(QString::fromStdString(this->Host.GetStandardError()), errorLines.join('\n') + '\n');
    const auto values = readReturnParameters(this->Path("return.txt"));
    QCOMPARE(values.at("rms"), std::string("-1"));
    // The point count goes to the error stream only. Cutting at ", have" removes it from the
    // expected text, and a line without that part is kept whole.
    QCOMPARE(QString::fromStdString(values.at("outputMessage")), errorLines.first().section(", have", 0, 0));
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("transform.txt"))));
  }

  void twoPairsTranslation()
  {
    // Two pairs are below the minimum for the other types. Using the same points on both sides
    // makes the expected shift zero.
    std::vector<PointType> fixed = fixedLandmarks();
    fixed.resize(2);
    std::vector<std::string> arguments = this->landmarkArguments(fixed, fixed);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Translation"), 0);
    QCOMPARE(readReturnParameters(this->Path("return.txt")).at("outputMessage"), std::string("Success"));
    QVERIFY(readAffine(this->Path("transform.txt")));
  }

  void toolkitFailuresReturnOne()
  {
    // Three pairs pass the checks, but an affine fit needs four.
    std::vector<PointType> fixed = fixedLandmarks();
    fixed.resize(3);
    std::vector<std::string> arguments = this->landmarkArguments(fixed, fixed);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Affine"), 1);
    QVERIFY(this->Host.GetStandardError().find("insufficient number of landmarks") != std::string::npos);
    // The toolkit's exception ends the run before the return file is written, unlike the failed
    // inversion below, which writes one and still exits with 1.
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("return.txt"))));
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("transform.txt"))));

    // Moving landmarks all in one plane: the affine fit flattens space and
    // has no inverse.
    std::vector<PointType> flat = fixedLandmarks();
    // With z constant, the fitted matrix has a zero third row and so no inverse.
    for (PointType& point : flat)
      point[2] = 4;
    arguments = this->landmarkArguments(fixedLandmarks(), flat);
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Affine"), 1);
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("transform.txt"))));
    const auto values = readReturnParameters(this->Path("return.txt"));
    QCOMPARE(values.at("rms"), std::string("-1"));
    QVERIFY(values.at("outputMessage").find("cannot be inverted") != std::string::npos);

    // A transform file that cannot be written leaves no return file.
    arguments = this->landmarkArguments(fixedLandmarks(), fixedLandmarks());
    arguments.insert(arguments.end(), { "--saveTransform", this->Path("no-folder/transform.txt") });
    QCOMPARE(this->run(arguments, "Rigid"), 1);
    // The return file comes last, after the transform has been written, so a reported success
    // implies a transform file.
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("return.txt"))));
  }

  void shortLandmarkIsRefused()
  {
    std::vector<std::string> arguments = this->landmarkArguments(fixedLandmarks(), fixedLandmarks());
    // Adds a seventh pair, so the list sizes still match and only the coordinate check can fail.
    // That check must come before the conversion to points, which reads three coordinates from
    // each landmark.
    arguments.insert(arguments.end(),
      { "--fixedLandmarks", "1,2", "--movingLandmarks", "1,2,3", "--saveTransform", this->Path("transform.txt") });
    QCOMPARE(this->run(arguments, "Rigid"), 0);
    const auto values = readReturnParameters(this->Path("return.txt"));
    QCOMPARE(values.at("rms"), std::string("-1"));
    QCOMPARE(values.at("outputMessage"), std::string("Every landmark must have three coordinates (x,y,z)"));
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("transform.txt"))));
  }

  void echo()
  {
    // The flags are interleaved to show that values are gathered by name, in order of appearance.
    // A fourth coordinate is kept by the parser, though the fit reads only the first three.
    QCOMPARE(RunTool(this->Host,
               { "--echo", "--fixedLandmarks", "1,2,3", "--movingLandmarks", "4,5,6,7", "--fixedLandmarks", "0,0,1" }),
      0);
    const std::string expected = "Command Line Arguments\n"
                                 "fixedLandmarks[0]: 1 2 3 \n"
                                 "fixedLandmarks[1]: 0 0 1 \n"
                                 "movingLandmarks[0]: 4 5 6 7 \n"
                                 "    saveTransform: \n"
                                 "    transformType: Rigid\n"
                                 "    rms: 0\n"
                                 "    outputMessage: \n"
                                 "    echoSwitch: 1\n";
    // Only the start of the output is compared, so text after the echo is allowed.
    QVERIFY2(this->Host.GetStandardOutput().find(expected) == 0, this->Host.GetStandardOutput().c_str());
    // No landmarks are given, and failed landmark checks would exit with 0. The 1 therefore shows
    // that the unknown type is refused earlier, while the arguments are parsed.
    QCOMPARE(RunTool(this->Host, { "--transformType", "Shear" }), 1);
  }
};

// Runs without a GUI application, so no display is needed. The generated file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(FiducialRegistrationTest)
#include "FiducialRegistrationTest.moc"
