// What every tool shares: the inputs the tools refuse, and outputs that are
// replaced only by a complete write. The refusal table holds the same rows
// for the tools built on the resampled two-volume pipeline (Add, Subtract,
// Multiply) and the other two-volume tools, and the first-input rows for
// the one-volume tools.

#include "CLIToolTestSupport.h"

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkImageIOBase.h>
#include <itkObjectFactoryBase.h>
#include <itkRGBPixel.h>
#include <itkVersion.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>

using namespace CLIToolTest;

namespace
{
const char* const OneVolumeTools[] = { "CastScalarVolume", "ThresholdScalarVolume", "OrientScalarVolume",
  "GANTROResample", "GANTROROIAuto", "GANTROIntensityNormalize", "GANTROResize", "ResampleScalarVolume",
  "SimpleRegionGrowingSegmentation", "N4ITKBiasFieldCorrection" };
/// Tools that read volumes of any number of components per voxel.
const char* const MultiComponentTools[] = { "ResampleScalarVectorDWIVolume" };
const char* const TwoVolumeTools[] = { "AddScalarVolumes", "SubtractScalarVolumes", "MultiplyScalarVolumes",
  "MaskScalarVolume", "CheckerBoardFilter" };

/// The tool's options for a run of the test (before the volumes).
QStringList optionsOf(const QString& tool)
{
  if (tool == "CastScalarVolume")
    return { "-t", "Short" };
  if (tool == "OrientScalarVolume")
    return { "-o", "RAS" };
  if (tool == "GANTROResize")
    return { "--scaleFactor", "0.5" }; // an output larger than the input
  if (tool == "SimpleRegionGrowingSegmentation")
    return { "--seed", "0,0,0" };
  if (tool == "N4ITKBiasFieldCorrection")
    return { "--iterations", "2,2" };
  return {};
}

/// Tools of the registration suite name their volumes by flags.
bool takesVolumeFlags(const QString& tool)
{
  return tool.startsWith("GANTRO");
}

bool isTwoVolumeTool(const QString& tool)
{
  for (const char* name : TwoVolumeTools)
  {
    if (tool == name)
      return true;
  }
  return false;
}

bool writeRGBVolume(const std::string& fileName)
{
  using ImageType = itk::Image<itk::RGBPixel<unsigned char>, 3>;
  ImageType::Pointer image = ImageType::New();
  image->SetRegions(ImageType::SizeType{ { 3, 2, 2 } });
  image->Allocate();
  itk::RGBPixel<unsigned char> colour;
  colour.Set(10, 20, 30);
  image->FillBuffer(colour);
  return WriteImage(image.GetPointer(), fileName);
}

bool writeFourDimensionalVolume(const std::string& fileName, unsigned long volumes)
{
  using ImageType = itk::Image<short, 4>;
  ImageType::Pointer image = ImageType::New();
  image->SetRegions(ImageType::SizeType{ { 3, 2, 2, volumes } });
  image->Allocate();
  image->FillBuffer(1);
  return WriteImage(image.GetPointer(), fileName);
}

/// A volume of incompressible 16-bit noise, so that compressed outputs are
/// as large as raw ones.
Volume noiseVolume(unsigned long size)
{
  Volume volume = MakeVolume(Component::SHORT, size, size, size, { 0 });
  unsigned int state = 12345;
  for (double& value : volume.Values)
  {
    state = state * 1103515245u + 12345u;
    value = static_cast<short>(state >> 16);
  }
  return volume;
}

/// A format that only this test reads: a file whose name ends in ".ldouble"
/// is a 2 x 2 x 2 volume of long double voxels, a component type that no
/// volume tool has a worker for. Its voxels cannot be read.
class LongDoubleImageIO : public itk::ImageIOBase
{
public:
  using Self = LongDoubleImageIO;
  using Superclass = itk::ImageIOBase;
  using Pointer = itk::SmartPointer<Self>;
  itkNewMacro(Self);
  itkTypeMacro(LongDoubleImageIO, ImageIOBase);

  bool CanReadFile(const char* fileName) override { return QString(fileName).endsWith(".ldouble"); }
  void ReadImageInformation() override
  {
    this->SetNumberOfDimensions(3);
    for (unsigned int axis = 0; axis < 3; ++axis)
    {
      this->SetDimensions(axis, 2);
      this->SetSpacing(axis, 1.0);
      this->SetOrigin(axis, 0.0);
    }
    this->SetPixelType(itk::CommonEnums::IOPixel::SCALAR);
    this->SetComponentType(itk::CommonEnums::IOComponent::LDOUBLE);
    this->SetNumberOfComponents(1);
  }
  void Read(void*) override { itkExceptionMacro("long double voxels are not read"); }
  bool CanWriteFile(const char*) override { return false; }
  void WriteImageInformation() override {}
  void Write(const void*) override { itkExceptionMacro("long double voxels are not written"); }

protected:
  LongDoubleImageIO() = default;
};

class LongDoubleImageIOFactory : public itk::ObjectFactoryBase
{
public:
  using Self = LongDoubleImageIOFactory;
  using Pointer = itk::SmartPointer<Self>;
  itkFactorylessNewMacro(Self);
  itkTypeMacro(LongDoubleImageIOFactory, ObjectFactoryBase);
  const char* GetITKSourceVersion() const override { return ITK_SOURCE_VERSION; }
  const char* GetDescription() const override { return "Long double test volumes"; }

protected:
  LongDoubleImageIOFactory()
  {
    this->RegisterOverride("itkImageIOBase", "LongDoubleImageIO", "Long double test volumes", true,
      itk::CreateObjectFunction<LongDoubleImageIO>::New());
  }
};

QByteArray contents(const QString& fileName)
{
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The files of a folder whose names start with the given text, with their
/// contents.
std::map<QString, QByteArray> filesStartingWith(const QString& folder, const QString& start)
{
  std::map<QString, QByteArray> files;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
  {
    if (entry.fileName().startsWith(start))
      files[entry.fileName()] = contents(entry.filePath());
  }
  return files;
}

/// Names of the hidden files and folders beside the outputs, that outputs
/// are written in before they go into place.
QStringList leftoverFolders(const QString& folder)
{
  return QDir(folder).entryList({ ".*" }, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct ChildRun
{
  int Status = -1;
  std::string StandardError;
};

/// Runs the host program on a tool in a child process whose files may not
/// grow beyond fileSizeLimit bytes, as on a full disk: a write beyond it
/// fails (the signal the limit raises is ignored, as a full disk raises
/// none). Standard output is dropped, standard error is collected.
ChildRun runLimited(const std::vector<std::string>& arguments, rlim_t fileSizeLimit)
{
  ChildRun run;
  const char* binary = std::getenv("TARNEL_BINARY_DIR");
  const std::string host = std::string(binary ? binary : ".") + "/bin/TarnelCLIHost";
  int errorPipe[2];
  if (pipe(errorPipe) != 0)
    return run;
  std::vector<std::string> words = { host };
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0)
  {
    const rlimit limit = { fileSizeLimit, fileSizeLimit };
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    close(errorPipe[0]);
    execv(host.c_str(), argv.data());
    _exit(127);
  }
  close(errorPipe[1]);
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(errorPipe[0], buffer, sizeof(buffer))) > 0)
    run.StandardError.append(buffer, static_cast<std::size_t>(count));
  close(errorPipe[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.Status = WEXITSTATUS(status);
  return run;
}
} // namespace

class CLIToolsTest : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir Folder;
  std::map<QString, std::unique_ptr<TarnelCLIToolHost>> Hosts;

  std::string path(const QString& name) const { return this->Folder.filePath(name).toStdString(); }

  TarnelCLIToolHost& host(const QString& tool)
  {
    std::unique_ptr<TarnelCLIToolHost>& entry = this->Hosts[tool];
    if (!entry)
    {
      entry.reset(new TarnelCLIToolHost);
      entry->Load(ToolLibrary(tool.toStdString()));
    }
    return *entry;
  }

  /// The tool's command line on the given volumes: its options, then the
  /// first and (for two-volume tools) the second input, then the output,
  /// as positional arguments or (registration suite) as flags.
  std::vector<std::string> commandLine(const QString& tool, const QString& first, const QString& second,
    const QString& output) const
  {
    std::vector<std::string> words;
    for (const QString& option : optionsOf(tool))
      words.push_back(option.toStdString());
    const std::string outputPath = output.startsWith('/') ? output.toStdString() : this->path(output);
    if (takesVolumeFlags(tool))
    {
      words.insert(words.end(), { "--inputVolume", this->path(first), "--outputVolume", outputPath });
      return words;
    }
    words.push_back(this->path(first));
    if (isTwoVolumeTool(tool))
      words.push_back(this->path(second));
    words.push_back(outputPath);
    return words;
  }

private slots:
  void initTestCase()
  {
    QVERIFY(this->Folder.isValid());
    for (const char* tool : OneVolumeTools)
      QVERIFY2(this->host(tool).IsLoaded(), this->host(tool).GetErrorMessage().c_str());
    for (const char* tool : TwoVolumeTools)
      QVERIFY2(this->host(tool).IsLoaded(), this->host(tool).GetErrorMessage().c_str());
    for (const char* tool : MultiComponentTools)
      QVERIFY2(this->host(tool).IsLoaded(), this->host(tool).GetErrorMessage().c_str());
    QVERIFY(WriteVolume(this->path("scalar.nrrd"), MakeVolume(Component::SHORT, 3, 2, 2, { 1, 2, 3 })));
    QVERIFY(writeRGBVolume(this->path("rgb.nrrd")));
    QVERIFY(writeRGBVolume(this->path("rgb.nii")));
    QVERIFY(writeFourDimensionalVolume(this->path("series.nii"), 2));
    QVERIFY(writeFourDimensionalVolume(this->path("single.nii"), 1));
    QCOMPARE(mkfifo(this->path("fifo.nrrd").c_str(), 0600), 0);
    itk::ObjectFactoryBase::RegisterFactory(LongDoubleImageIOFactory::New());
    QFile longDouble(this->Folder.filePath("voxels.ldouble"));
    QVERIFY(longDouble.open(QIODevice::WriteOnly));
    longDouble.write("long double voxels");
  }

  void unknownComponentType_data()
  {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("line");
    std::ostringstream name;
    name << Component::LDOUBLE;
    QTest::newRow("CastScalarVolume") << "CastScalarVolume"
                                      << "Unknown component type " + QString::fromStdString(name.str());
    for (const char* tool : { "ThresholdScalarVolume", "OrientScalarVolume", "AddScalarVolumes",
           "SubtractScalarVolumes", "MultiplyScalarVolumes", "MaskScalarVolume", "CheckerBoardFilter" })
      QTest::newRow(tool) << tool << "unknown component type";
  }

  void unknownComponentType()
  {
    // A first volume of a type the tool has no worker for: the tool's line
    // on standard output, and the run fails without writing anything.
    QFETCH(QString, tool);
    QFETCH(QString, line);
    TarnelCLIToolHost& tool_ = this->host(tool);
    QFile::remove(this->Folder.filePath("unknown-out.nrrd"));
    QCOMPARE(RunTool(tool_, this->commandLine(tool, "voxels.ldouble", "scalar.nrrd", "unknown-out.nrrd")), 1);
    const QString output = QString::fromStdString(tool_.GetStandardOutput());
    QVERIFY2(output.split('\n').contains(line), qPrintable(output));
    std::ostringstream name;
    name << Component::LDOUBLE;
    QVERIFY2(
      QString::fromStdString(tool_.GetStandardError()).contains(QString::fromStdString("voxels of " + name.str())),
      tool_.GetStandardError().c_str());
    QVERIFY(!QFile::exists(this->Folder.filePath("unknown-out.nrrd")));
  }

  void refusedInputs_data()
  {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("reason");
    const std::vector<std::pair<QString, QString>> refused = {
      { "rgb.nrrd", "3 components per voxel (rgb)" },
      { "rgb.nii", "3 components per voxel (rgb)" },
      { "series.nii", "4 dimensions (3 x 2 x 2 x 2)" },
      { "fifo.nrrd", "not a regular file" },
    };
    for (const char* tool : OneVolumeTools)
    {
      for (const auto& input : refused)
        QTest::addRow("%s, first %s", tool, qPrintable(input.first)) << tool << input.first << "" << input.second;
    }
    for (const char* tool : MultiComponentTools)
    {
      for (std::size_t i = 2; i < refused.size(); ++i)
        QTest::addRow("%s, first %s", tool, qPrintable(refused[i].first))
          << tool << refused[i].first << "" << refused[i].second;
    }
    for (const char* tool : TwoVolumeTools)
    {
      for (const auto& input : refused)
      {
        QTest::addRow("%s, first %s", tool, qPrintable(input.first))
          << tool << input.first << "scalar.nrrd" << input.second;
        QTest::addRow("%s, second %s", tool, qPrintable(input.first))
          << tool << "scalar.nrrd" << input.first << input.second;
      }
    }
  }

  void refusedInputs()
  {
    // Refused with a message and status 1 before anything is read or
    // written: an output that was there stays as it was.
    QFETCH(QString, tool);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, reason);
    {
      QFile old(this->Folder.filePath("refused-out.nrrd"));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old output");
    }
    TarnelCLIToolHost& tool_ = this->host(tool);
    QCOMPARE(RunTool(tool_, this->commandLine(tool, first, second, "refused-out.nrrd")), 1);
    const QString errors = QString::fromStdString(tool_.GetStandardError());
    const QString refusedFile = QString::fromStdString(this->path(first == "scalar.nrrd" ? second : first));
    QVERIFY2(errors.contains(refusedFile + ": "), qPrintable(errors));
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    QCOMPARE(contents(this->Folder.filePath("refused-out.nrrd")), QByteArray("old output"));
    QVERIFY(leftoverFolders(this->Folder.path()).isEmpty());
  }

  void damagedGridTransform_data()
  {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("reason");
    // A 4 x 4 x 4 B-spline grid holds 192 parameters; the file holds 192.
    const std::vector<std::pair<QString, QString>> grids = {
      { "100000 100000 100000", "is larger than its parameters" },
      { "2 2 2", "needs 24 parameters, the file holds 192" },
      { "4 4", "has 17 fixed parameters instead of 18" },
    };
    for (const char* tool : { "ResampleScalarVectorDWIVolume", "GANTROResample", "GANTROTransformConvert" })
    {
      for (const auto& grid : grids)
        QTest::addRow("%s, grid %s", tool, qPrintable(grid.first)) << tool << grid.first << grid.second;
    }
  }

  void damagedGridTransform()
  {
    // A transform file whose B-spline grid does not match its parameters is
    // refused with a message and status 1 before the toolkit's reader sees
    // it (that reader allocates the grid the file claims, and in ITK 5.2
    // frees memory twice when that fails); no output is written.
    QFETCH(QString, tool);
    QFETCH(QString, grid);
    QFETCH(QString, reason);
    const std::string transform = this->path("damaged-bspline.tfm");
    {
      QFile file(QString::fromStdString(transform));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QByteArray parameters;
      for (int i = 0; i < 192; ++i)
        parameters += " 0";
      file.write("#Insight Transform File V1.0\n#Transform 0\nTransform: BSplineTransform_double_3_3\n");
      file.write("Parameters:" + parameters + "\n");
      file.write("FixedParameters: " + grid.toLatin1() + " 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1\n");
    }
    const std::string output = this->path(tool == "GANTROTransformConvert" ? "damaged-out.h5" : "damaged-out.nrrd");
    QFile::remove(QString::fromStdString(output));
    std::vector<std::string> words;
    if (tool == "ResampleScalarVectorDWIVolume")
      words = { "-f", transform, this->path("scalar.nrrd"), output };
    else if (tool == "GANTROResample")
      words = { "--inputVolume", this->path("scalar.nrrd"), "--warpTransform", transform, "--outputVolume", output };
    else
      words = { "--inputTransform", transform, "--outputTransform", output };
    TarnelCLIToolHost& tool_ = this->host(tool);
    QVERIFY2(tool_.IsLoaded(), tool_.GetErrorMessage().c_str());
    QCOMPARE(RunTool(tool_, words), 1);
    const QString errors = QString::fromStdString(tool_.GetStandardError());
    QVERIFY2(errors.contains(QString::fromStdString("Cannot read transform file " + transform + ": it is damaged (")),
      qPrintable(errors));
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
    QVERIFY(leftoverFolders(this->Folder.path()).isEmpty());
  }

  void singleVolumeSeriesIsAccepted()
  {
    // A fourth axis of one volume is a three-dimensional volume.
    TarnelCLIToolHost& cast = this->host("CastScalarVolume");
    QCOMPARE(RunTool(cast, { "-t", "Float", this->path("single.nii"), this->path("single-out.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(this->path("single-out.nrrd"), result));
    QCOMPARE(result.Values, std::vector<double>(12, 1.0));
  }

  void fullDiskKeepsOldOutput_data()
  {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("output");
    for (const char* extension : { ".nii", ".nii.gz", ".hdr", ".nrrd", ".nhdr", ".mha", ".mhd" })
      QTest::addRow("CastScalarVolume to %s", extension) << "CastScalarVolume" << QString("full%1").arg(extension);
    for (const char* tool : OneVolumeTools)
      QTest::addRow("%s", tool) << tool << "full.nii";
    for (const char* tool : TwoVolumeTools)
      QTest::addRow("%s", tool) << tool << "full.nii";
    for (const char* tool : MultiComponentTools)
      QTest::addRow("%s", tool) << tool << "full.nii";
  }

  void fullDiskKeepsOldOutput()
  {
    // A write cut short by a file-size limit fails with status 1 and a
    // message, and leaves the output that was there before (its header and
    // any separate data file) byte for byte.
    QFETCH(QString, tool);
    QFETCH(QString, output);
    QVERIFY(WriteVolume(this->path("noise.nrrd"), noiseVolume(48)));
    QVERIFY(WriteVolume(this->path("ones.nrrd"), MakeVolume(Component::UCHAR, 48, 48, 48, { 1 })));
    const QString second = tool == "MaskScalarVolume" ? "ones.nrrd" : "noise.nrrd";
    const std::vector<std::string> arguments = this->commandLine(tool, "noise.nrrd", second, output);
    std::vector<std::string> withLibrary = { ToolLibrary(tool.toStdString()) };
    withLibrary.insert(withLibrary.end(), arguments.begin(), arguments.end());

    const QString stem = output.left(output.indexOf('.'));
    for (const auto& file : filesStartingWith(this->Folder.path(), stem + "."))
      QVERIFY(QFile::remove(this->Folder.filePath(file.first)));
    const ChildRun unlimited = runLimited(withLibrary, RLIM_INFINITY);
    QVERIFY2(unlimited.Status == 0, unlimited.StandardError.c_str());
    const std::map<QString, QByteArray> before = filesStartingWith(this->Folder.path(), stem + ".");
    QVERIFY(!before.empty());
    QVERIFY(before.begin()->second.size() > 0);

    const ChildRun limited = runLimited(withLibrary, 64 * 1024);
    QCOMPARE(limited.Status, 1);
    const std::string expected = "Writing " + this->path(output) + " failed";
    QVERIFY2(limited.StandardError.find(expected) != std::string::npos, limited.StandardError.c_str());
    QVERIFY(filesStartingWith(this->Folder.path(), stem + ".") == before);
    QVERIFY(leftoverFolders(this->Folder.path()).isEmpty());
  }

  void symbolicLinkOutputIsReplaced()
  {
    // An output path that is a symbolic link is replaced by the new file;
    // the file it pointed to is left as it was.
    {
      QFile victim(this->Folder.filePath("victim.nrrd"));
      QVERIFY(victim.open(QIODevice::WriteOnly));
      victim.write("not to be overwritten");
    }
    QFile::remove(this->Folder.filePath("link.nrrd"));
    QVERIFY(QFile::link(this->Folder.filePath("victim.nrrd"), this->Folder.filePath("link.nrrd")));
    TarnelCLIToolHost& cast = this->host("CastScalarVolume");
    QCOMPARE(RunTool(cast, { "-t", "Float", this->path("scalar.nrrd"), this->path("link.nrrd") }), 0);
    QCOMPARE(contents(this->Folder.filePath("victim.nrrd")), QByteArray("not to be overwritten"));
    struct stat status;
    QCOMPARE(lstat(this->path("link.nrrd").c_str(), &status), 0);
    QVERIFY(S_ISREG(status.st_mode));
    Volume result;
    QVERIFY(ReadVolume(this->path("link.nrrd"), result));
    QCOMPARE(result.Values.size(), std::size_t(12));
    QVERIFY(leftoverFolders(this->Folder.path()).isEmpty());
  }

  void unwritableOutputs_data()
  {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "no-such-folder/out.nrrd"
                                    << "cannot create a temporary folder";
    QTest::newRow("a folder") << "a-folder"
                              << "names a folder";
    QTest::newRow("no file name") << "a-folder/"
                                  << "names a folder";
  }

  void unwritableOutputs()
  {
    QFETCH(QString, output);
    QFETCH(QString, message);
    QDir(this->Folder.path()).mkpath("a-folder");
    TarnelCLIToolHost& cast = this->host("CastScalarVolume");
    QCOMPARE(RunTool(cast, { this->path("scalar.nrrd"), this->path(output) }), 1);
    QVERIFY2(cast.GetStandardError().find(message.toStdString()) != std::string::npos, cast.GetStandardError().c_str());
    QVERIFY(QDir(this->Folder.filePath("a-folder")).isEmpty());
  }
};

QTEST_GUILESS_MAIN(CLIToolsTest)
#include "CLIToolsTest.moc"
