// Tests of the Volumes module in a running application: the volumes logic
// reading real files (scalar volumes, label maps, refused files), the reader's
// confidence, loading options, series folding and selection of the loaded
// volume, the options widget's guesses, the display widgets writing into the
// display node (and the slice pixels following), the module set-up and the
// panel's conversion between scalar volumes and label maps.
#include "qTarnelGUITestIO.h"

#include <qTarnelVolumesIOOptionsWidget.h>
#include <qTarnelVolumesModule.h>
#include <qTarnelVolumesModuleWidget.h>
#include <qTarnelVolumesReader.h>

#include <qTarnelDTISliceDisplayWidget.h>
#include <qTarnelDiffusionTensorVolumeDisplayWidget.h>
#include <qTarnelDiffusionWeightedVolumeDisplayWidget.h>
#include <qTarnelLabelMapVolumeDisplayWidget.h>
#include <qTarnelScalarVolumeDisplayWidget.h>
#include <qTarnelVolumeDisplayWidget.h>

#include <vtkTarnelVolumesLogic.h>
#include <tarnelNrrdHeaderText.h>
#include <tarnelNiftiFixture.h>

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin.h>
#include <qTarnelSubjectHierarchyVolumesPlugin.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelDataDialog.h>
#include <qTarnelIOManager.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>
#include <qKSDLColorTableComboBox.h>
#include <qKSDLScalarInvariantComboBox.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLVolumeThresholdWidget.h>
#include <qKSDLWindowLevelWidget.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorLogic.h>
#include <vtkTarnelColorLogic.h>
#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionTensorVolumeNode.h>
#include <vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h>
#include <vtkKSDLDiffusionWeightedVolumeDisplayNode.h>
#include <vtkKSDLDiffusionWeightedVolumeNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLVectorVolumeDisplayNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkToolkitBridgeImageWriter.h>
#include <vtkTarnelApplicationLogic.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkRangeWidget.h>
#include <ctkSliderWidget.h>
#include <ctkVTKHistogram.h>

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkShortArray.h>
#include <vtkUnsignedCharArray.h>
#include <vtkAlgorithmOutput.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSettings>
#include <QComboBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <sstream>

#include <zlib.h>

namespace
{
// The trailing slash is needed because the tests append file names to it with a plain plus:
// ExampleData + "RatLungSlice1.mha" is a complete path. The images are read in place and never
// written; a test that needs a changed or numbered copy puts it into a temporary folder.
const QString ExampleData = "/usr/share/doc/insighttoolkit5-examples/examples/Data/";

/// Counts the errors that reach the console while it is the output window.
class CountingOutputWindow : public vtkOutputWindow
{
public:
  // Declared here and defined by vtkStandardNewMacro below; vtkNew and the reference counting of
  // VTK need objects made this way, not on the stack.
  static CountingOutputWindow* New();
  vtkTypeMacro(CountingOutputWindow, vtkOutputWindow);
  // Swallows the text and keeps the count only. Warnings and plain text have handlers of their own
  // in the base class, so they do not add to the number.
  void DisplayErrorText(const char*) override { ++this->Errors; }
  int Errors = 0;
};
vtkStandardNewMacro(CountingOutputWindow);

// The one scene of the application, owned by the application. Every test works in it, which is why
// init() empties it before each one; node pointers must not be carried from one test to the next.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

// Shared by all tests like the scene, so whatever a test registers in it (a module logic, a
// collection of slice logics) has to be withdrawn by the same test before the local objects die.
vtkKSDLApplicationLogic* appLogic()
{
  return qTarnelApplication::application()->applicationLogic();
}

// True when the file opened and all bytes were accepted. An older file of that name is
// overwritten. The QFile closes as the function returns, so a reader started afterwards finds the
// whole content.
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

/// An MGH volume of 5 x 4 x 1 bytes whose voxel (i, j) holds i + 5 j, with
/// 1 mm voxels on the format's default axes; gzip-compressed when
/// \a compressed.
bool writeMGH(const QString& path, bool compressed)
{
  QByteArray bytes;
  QDataStream header(&bytes, QIODevice::WriteOnly); // big-endian
  // Seven 4-byte numbers and one 2-byte number, 30 bytes in all. After the version come the
  // dimensions 5, 4 and 1 and one frame. The closing zero says that no orientation is stored, so a
  // reader falls back to the default axes.
  header << qint32(1) << qint32(5) << qint32(4) << qint32(1) << qint32(1) << qint32(0) << qint32(0) << qint16(0);
  // The voxels of this format begin at byte 284, whatever the header holds. Growing the array from
  // 30 to 284 bytes makes the appends below land there; the file ends at 284 + 20 = 304 bytes.
  bytes.resize(284);
  for (int v = 0; v < 20; ++v)
  {
    // With v = i + 5 j, voxel (2, 3) is v = 17 and holds 17, which is the value
    // everyOfferedFileTypeLoads() looks for after reading.
    bytes.append(char(v));
  }
  if (!compressed)
  {
    return writeText(path, bytes);
  }
  gzFile file = gzopen(path.toUtf8().constData(), "wb");
  // gzwrite() returns the number of uncompressed bytes it took, so the comparison is with the size
  // of the plain content and not with the size on disk.
  const bool written = file && gzwrite(file, bytes.constData(), unsigned(bytes.size())) == bytes.size();
  // The handle is closed whenever it was opened, also after a failed write: gzclose() stands
  // before the test of the earlier result. Its return value counts too, because the last
  // compressed bytes reach the disk only there.
  return file && gzclose(file) == Z_OK && written;
}

/// A confocal microscope (LSM) file of the same bytes: a TIFF image with the
/// microscope's information block (tag 34412). The toolkit writes no such
/// block here.
bool writeLSM(const QString& path)
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // TIFF allows both byte orders; the two letters "II" written first announce this one, so stream
  // setting and letters have to agree.
  out.setByteOrder(QDataStream::LittleEndian);
  // The parts lie back to back: 8 bytes of file header, 2 for the entry count, 10 entries of 12
  // bytes and 4 for the next directory give dataOffset 134; 20 voxels later infoOffset is 154. A
  // further entry in the table must raise the entry count, which moves both offsets.
  const quint32 entries = 10, dataOffset = 8 + 2 + 12 * entries + 4, infoOffset = dataOffset + 20, infoSize = 512;
  // The 8 is the offset of the directory, which follows this header directly; the entry count is
  // already its first field.
  out << quint8('I') << quint8('I') << quint16(42) << quint32(8) << quint16(entries);
  // Tag, type (1 byte, 3 short, 4 long), count, value.
  const quint32 fields[entries][4] = { { 256, 3, 1, 5 }, { 257, 3, 1, 4 }, { 258, 3, 1, 8 }, { 259, 3, 1, 1 },
    { 262, 3, 1, 1 }, { 273, 4, 1, dataOffset }, { 277, 3, 1, 1 }, { 278, 3, 1, 4 }, { 279, 4, 1, 20 },
    { 34412, 1, infoSize, infoOffset } };
  // Each pass writes one 12-byte entry: 2 bytes tag, 2 bytes type, 4 bytes count and 4 bytes
  // value. TIFF readers expect the entries in ascending tag order, which is the order of the
  // table.
  for (const auto& field : fields)
  {
    out << quint16(field[0]) << quint16(field[1]) << field[2];
    if (field[1] == 3)
    {
      // A short fills the first two of the four value bytes and two zero bytes pad the rest.
      // Leaving out the padding would shift all following entries by two bytes.
      out << quint16(field[3]) << quint16(0);
    }
    else
    {
      // A long fills the field. For the 512-byte block the field holds no value but the offset
      // 154, since a value longer than four bytes is stored elsewhere in the file.
      out << field[3];
    }
  }
  // Offset of the next directory: zero ends the chain, so the file holds one image.
  out << quint32(0);
  for (int v = 0; v < 20; ++v)
  {
    // Written at offset 134, as the strip entry of the table promises, one byte per voxel in the
    // order i + 5 j.
    out << quint8(v);
  }
  // Magic number, size, dimensions (x, y, z, channels, time), data type,
  // thumbnail size, voxel sizes; the rest left empty.
  out << quint32(0x0400494C) << qint32(infoSize) << qint32(5) << qint32(4) << qint32(1) << qint32(1) << qint32(1)
      << qint32(1) << qint32(0) << qint32(0) << 1.0 << 1.0 << 1.0;
  // The ten 4-byte numbers and three doubles above fill 64 bytes of the block. The entry of the
  // block declares 512, so the file is extended to 154 + 512 = 666 bytes; a shorter file would end
  // inside the block.
  bytes.resize(int(infoOffset + infoSize));
  return writeText(path, bytes);
}

/// A Stimulate file of the same voxels as 16-bit integers: the header
/// (.spr) and the big-endian data beside it (.sdt).
bool writeStimulate(const QString& path)
{
  // Two bytes per voxel, so the data file has 40 bytes. QDataStream is big-endian unless told
  // otherwise, which is the order wanted here.
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly); // big-endian
  for (int v = 0; v < 20; ++v)
  {
    out << qint16(v);
  }
  // Cuts exactly four characters, so the path must end in ".spr": "type7.spr" gives "type7.sdt".
  // Header and data share the base name because the header text does not name its data file.
  const QString dataPath = path.left(path.size() - 4) + ".sdt";
  // The text header gives the size of the grid (5 by 4) and 16-bit words. The data file is written
  // only after the header succeeded, and both must succeed for a true result.
  return writeText(path, "numDim: 2\ndim: 5 4\norigin: 0 0\nfov: 5 4\ninterval: 1 1\ndataType: WORD\n") &&
         writeText(dataPath, data);
}

/// \a bytes as a gzip stream (the data of a gzip-encoded NRRD file).
QByteArray gzipped(const QByteArray& bytes)
{
  // Zero-initialised, so zlib sees null allocator pointers and uses its own memory functions.
  z_stream stream = {};
  // 15 is the largest window; adding 16 asks zlib for a gzip header and trailer instead of its own
  // wrapper. The reader of a gzip-encoded NRRD file expects that form.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
  {
    // An empty array is the sign of failure here and at the end; a successful stream is never
    // empty because the gzip header and trailer alone take bytes.
    return QByteArray();
  }
  // deflateBound() is the worst case for this input size, so the single deflate() call below has
  // enough room and no loop is needed.
  QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
  // The input pointer of the zlib structure may lack const although compressing only reads from
  // it; the cast serves that type and changes no data.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  // Z_STREAM_END means that all input was consumed and the trailer written. Any other result would
  // leave a cut stream, which must not be used as test data.
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  // Drops the unused tail of the worst-case buffer; left in place it would follow the gzip stream
  // in the file as stray bytes.
  out.resize(int(stream.total_out));
  // Frees the zlib state in both outcomes, which is why the result is kept in a variable and
  // judged afterwards.
  deflateEnd(&stream);
  return done ? out : QByteArray();
}

/// A scalar volume in the scene whose voxels hold the values of \a values,
/// with its default display node.
vtkKSDLScalarVolumeNode* addVolumeWithScalars(vtkDataArray* values, const char* name)
{
  // The image is a row of voxels, one per tuple: an array of 101 values gives 101 x 1 x 1. The
  // point data accept the array only when both counts agree.
  vtkNew<vtkImageData> image;
  image->SetDimensions(static_cast<int>(values->GetNumberOfTuples()), 1, 1);
  // The image refers to the array and does not copy it. histogramBinsOnlyWhenShownAndExpanded()
  // uses this: it changes the array afterwards and expects the widget to see the new values.
  image->GetPointData()->SetScalars(values);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName(name);
  scene()->AddNode(volume);
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  // The local vtkNew gives up its reference here and the scene's own reference keeps the node
  // alive. The returned pointer is therefore valid until the node is removed or the scene is
  // cleared.
  return volume;
}

/// A diffusion-tensor volume of 4 x 4 x 2 voxels in the scene: tensor
/// diag(3, 1, 1) * 1e-3 (prolate along x) everywhere but voxel 0, which is
/// zero. Its default display node is made.
vtkKSDLDiffusionTensorVolumeNode* addTensorVolume(const char* name)
{
  vtkNew<vtkImageData> image;
  // 4 x 4 x 2 = 32 voxels; the tuple count below and the loops over tensors in the tests use the
  // same 32.
  image->SetDimensions(4, 4, 2);
  vtkNew<vtkFloatArray> tensors;
  tensors->SetName("tensors");
  // A full 3 x 3 matrix per voxel, row by row, so the diagonal is found at the positions 0, 4 and
  // 8.
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(32);
  for (vtkIdType i = 0; i < 32; ++i)
  {
    // Voxel 0 gets scale 0 and so the zero tensor; every other voxel gets diag(0.003, 0.001,
    // 0.001). The one zero tensor lets dtiSliceEditsGlyphProperties() check that it gets no glyph:
    // 31 lines for 32 voxels.
    const float scale = i == 0 ? 0.f : 1e-3f;
    const float t[9] = { 3 * scale, 0, 0, 0, scale, 0, 0, 0, scale };
    tensors->SetTypedTuple(i, t);
  }
  // Stored as the tensors of the points and not as their scalars; the tests fetch the array again
  // with GetTensors().
  image->GetPointData()->SetTensors(tensors);
  vtkNew<vtkKSDLDiffusionTensorVolumeNode> volume;
  volume->SetName(name);
  scene()->AddNode(volume);
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  return volume;
}

/// The subject hierarchy item of \a node, made under the scene item when the
/// node has none (no plug-in adds items in these tests).
vtkIdType itemOf(vtkKSDLNode* node)
{
  // The hierarchy comes from the plug-in handler, which main() connects to the scene. Without that
  // set-up there would be no hierarchy node to ask.
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkIdType item = shNode->GetItemByDataNode(node);
  // An existing item is returned as it is, so calling this twice for one node gives the same item
  // and no second row in the tree.
  if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    item = shNode->CreateItem(shNode->GetSceneItemID(), node);
  }
  return item;
}

/// The colour of a background point as (r, g, b).
QList<double> pointColor(vtkColorTransferFunction* function, int index)
{
  // GetNodeValue() fills six numbers: position, red, green, blue, midpoint and sharpness. A
  // smaller array would be written past its end.
  double node[6];
  function->GetNodeValue(index, node);
  // Leaves out the position at index 0; tests that need it call GetNodeValue() themselves.
  return QList<double>() << node[1] << node[2] << node[3];
}

/// The RGBA pixel a slice view draws at its centre.
QList<int> centrePixel(vtkKSDLSliceLogic* sliceLogic)
{
  // Null when the slice view has nothing to draw. The empty list returned for that, and for an
  // image that is not RGBA, lets a caller check for a size of 4 before it reads a channel.
  vtkImageData* image = sliceLogic->GetImageData();
  if (!image || image->GetNumberOfScalarComponents() != 4)
  {
    return QList<int>();
  }
  int extent[6];
  // The extent, not the dimensions, because the first index of an image need not be 0. With an
  // extent of 0 to 63 the centre index is (0 + 63) / 2 = 31.
  image->GetExtent(extent);
  unsigned char* p =
    static_cast<unsigned char*>(image->GetScalarPointer((extent[0] + extent[1]) / 2, (extent[2] + extent[3]) / 2, 0));
  // Four consecutive bytes of one pixel; the last one is the opacity, which the threshold checks
  // read.
  return QList<int>() << p[0] << p[1] << p[2] << p[3];
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelVolumesModuleTest : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test runs this slot before every test function, and again before each row of a function
  // that has data rows.
  void init();
  void logicReadsVolumesAndLabelMaps();
  void logicRefusesUnreadableFilesAndAddsNothing();
  void logicReadsNifti2Volumes();
  // Qt Test pairs a slot with the one of the same name plus "_data": the latter fills a table, the
  // former runs once per row. The order of the two declarations does not matter.
  void logicShowsColourImagesInColour_data();
  void logicShowsColourImagesInColour();
  void everyOfferedFileTypeLoads();
  void readerConfidence_data();
  void readerConfidence();
  void readerLoadsWithOptionsAndSelectsTheVolume();
  void readerKeepsTheLayersTheUserArranged();
  void readerFoldsANumberedSeries();
  void readerLeavesOutTheDataFilesOfHeaders_data();
  void readerPassesOnWarningsOfAWholeRead_data();
  void readerPassesOnWarningsOfAWholeRead();
  void readerLeavesOutTheDataFilesOfHeaders();
  void readerReadsEachHeaderOnce_data();
  void readerReadsEachHeaderOnce();
  void readerRefusesAFirstLineWithoutALineEnd();
  void optionsWidgetGuessesFromFileNames_data();
  void optionsWidgetGuessesFromFileNames();
  void optionsWidgetNamesAndSeries();
  void displayWidgetsEditTheDisplayNode();
  void diffusionWeightedDisplayChoosesTheComponent();
  void presetButtonsSetWindowLevel();
  void scalarDisplayInvertsAndMapsTheWindow();
  void histogramBins_data();
  void histogramBins();
  void histogramBinsOnlyWhenShownAndExpanded();
  void histogramBackgroundFollowsWindowLevelAndThreshold();
  void tensorDisplayMakesAndFollowsSliceGlyphs();
  void tensorDisplayShownByTheVolumeDisplayWidget();
  void dtiSliceRangePrecision_data();
  void dtiSliceRangePrecision();
  void dtiSliceEditsGlyphProperties();
  void dtiSliceWithoutPropertiesNode();
  void glyphPropertiesRoundTrip();
  void tensorColorOrientation_data();
  void tensorColorOrientation();
  void tensorColorModesSurviveCopyAndSceneReload();
  void tensorWidgetsOfferColorOrientation();
  void volumesPluginVisibilityMenu();
  void volumesPluginViewMenu();
  void volumesPluginFollowsSliceViews();
  // Has to stay ahead of the next two tests. Qt Test runs the slots in the order of this list, and
  // both rely on the reader and the plug-ins that the module registers here with the application.
  void moduleRegistersReaderAndWriter();
  void optionsShowInTheAddDataDialog();
  void tensorVolumesPluginOwnsTensorItems();
  void panelConvertsBetweenScalarAndLabelMap();
  void panelKeepsTheVolumeWhenConversionFails();
  void panelColorLegendSection();

private:
  // Builds the logic most tests load their files with.
  vtkSmartPointer<vtkTarnelVolumesLogic> newLogic();
  // One folder for the whole run, removed with the test object. Files of earlier tests are still
  // in it, so a name used as a file that does not exist, such as "missing.nrrd", must not be
  // written by another test. Tests that scan neighbouring files make a folder of their own.
  QTemporaryDir Folder;
};

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::init()
{
  // Removes what the previous test or data row loaded. The selection node and the default colour
  // tables are still used by the tests afterwards, so the argument matters: it decides how
  // thorough the clearing is.
  scene()->Clear(false);
  // The colour logic the Colors module gives the application.
  if (!appLogic()->GetColorLogic())
  {
    // Reached once at most in a normal run, since later calls find a colour logic in place. The
    // volumes and their display nodes take their default colour tables from this logic.
    vtkNew<vtkKSDLColorLogic> colorLogic;
    colorLogic->SetKSDLScene(scene());
    appLogic()->SetColorLogic(colorLogic);
  }
}

//-----------------------------------------------------------------------------
vtkSmartPointer<vtkTarnelVolumesLogic> qTarnelVolumesModuleTest::newLogic()
{
  // A new logic for each caller, so the messages of one test's last read cannot be seen by
  // another. The caller's smart pointer owns it; a test that also publishes it as the "Volumes"
  // module logic takes it back with a null before the pointer goes.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = vtkSmartPointer<vtkTarnelVolumesLogic>::New();
  logic->SetKSDLApplicationLogic(appLogic());
  logic->SetKSDLScene(scene());
  return logic;
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::logicReadsVolumesAndLabelMaps()
{
  // Declared first so that it outlives every node pointer used below; the nodes themselves belong
  // to the scene.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  const QString file = ExampleData + "BrainProtonDensitySliceBorder20.nhdr";
  // No option flags: this is the plain load, for which a scalar volume with a default display node
  // is expected.
  vtkKSDLVolumeNode* volume = logic->AddArchetypeVolume(file.toUtf8().constData(), "brain");
  // QVERIFY leaves the test function when it fails. That makes it a guard as well as a check: the
  // lines after it may use the pointer.
  QVERIFY(volume);
  // Compares the exact class name. IsA() would also accept a derived class and so could not tell a
  // plain scalar volume from a more special one.
  QCOMPARE(QString(volume->GetClassName()), QString("vtkKSDLScalarVolumeNode"));
  QCOMPARE(QString(volume->GetName()), QString("brain"));
  QVERIFY(volume->GetScene() == scene());
  // The storage node is what ties the volume to its file; a load has to leave one behind besides
  // the image.
  QVERIFY(volume->GetStorageNode());
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[0], 221);
  QCOMPARE(dims[1], 257);
  // SafeDownCast gives null for a display node of another class, so the next check covers both a
  // missing and a wrong display node.
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  QVERIFY(display);
  QVERIFY(display->GetColorNodeID());

  // The same file again: a unique name; as a label map: a label map node
  // with a label display.
  vtkKSDLVolumeNode* second = logic->AddArchetypeVolume(file.toUtf8().constData(), "brain");
  QVERIFY(second);
  // Asks only that the name differs, not how; the exact suffix is up to the scene.
  QVERIFY(QString(second->GetName()) != "brain");
  vtkKSDLVolumeNode* labels = logic->AddArchetypeVolume(file.toUtf8().constData(), "labels",
    vtkTarnelVolumesLogic::LabelMap | vtkTarnelVolumesLogic::CenterImage);
  // The two options were joined with a bitwise or, so both have to show: the label map class below
  // and, last, a centred grid.
  QVERIFY(labels);
  QVERIFY(labels->IsA("vtkKSDLLabelMapVolumeNode"));
  QVERIFY(vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(labels->GetDisplayNode()));
  QVERIFY(labels->IsCentered());

  // A 3-D MetaImage.
  vtkKSDLVolumeNode* slices =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensity3Slices.mha").toUtf8().constData(), "slices");
  QVERIFY(slices);
  // The dims array is reused. The depth of 3 proves that a file of one name can bring a whole
  // stack, without any series of files.
  slices->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[2], 3);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::logicShowsColourImagesInColour_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("components");
  // A fourth component is the opacity of the image. It needs its own row because it must survive
  // as a component of the volume and of the displayed image alike.
  QTest::newRow("RGB photograph") << "VisibleWomanHeadSlice.png" << 3;
  QTest::newRow("RGBA image") << "FivePointsDilated.png" << 4;
}

void qTarnelVolumesModuleTest::logicShowsColourImagesInColour()
{
  QFETCH(QString, fileName);
  QFETCH(int, components);
  // An 8-bit colour image is read as a vector volume and shown in its
  // colours, as they are in the file.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  const QString file = ExampleData + fileName;
  // Tells a machine without the example images apart from a reader that fails on them: the message
  // is the path.
  QVERIFY2(QFile::exists(file), qPrintable(file));
  // The scalar read tried first refuses the file quietly: a load that works
  // puts no error on the console.
  vtkSmartPointer<vtkOutputWindow> console = vtkOutputWindow::GetInstance();
  // Starts at zero errors and receives the console output from the next line on.
  vtkNew<CountingOutputWindow> counter;
  // The smart pointer taken above holds the former window, which would otherwise be destroyed when
  // the counter takes its place.
  vtkOutputWindow::SetInstance(counter);
  vtkKSDLVolumeNode* volume = logic->AddArchetypeVolume(file.toUtf8().constData(), "colours");
  // Restored before the first check on purpose. A failing QVERIFY returns at once, and the output
  // of all later tests would then still go to the counter.
  vtkOutputWindow::SetInstance(console);
  QVERIFY(volume);
  // Two channels have to be silent: the console, counted here, and the message list of the logic,
  // checked in the next line. The scalar attempt before the vector read must leave its refusal in
  // neither.
  QCOMPARE(counter->Errors, 0);
  QCOMPARE(logic->GetLastReadMessages()->GetNumberOfMessages(), 0);
  QCOMPARE(QString(volume->GetClassName()), QString("vtkKSDLVectorVolumeNode"));
  QCOMPARE(volume->GetImageData()->GetNumberOfScalarComponents(), components);
  vtkKSDLVectorVolumeDisplayNode* display = vtkKSDLVectorVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  QVERIFY(display);
  // With this flag the components are shown as colours themselves, without a colour table or a
  // window in between; the comparison at the end depends on it.
  QVERIFY(display->GetShowsColors());
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  QCOMPARE(output->GetNumberOfScalarComponents(), components);
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  // The middle voxel stands for the image; border voxels of a picture are more likely to be
  // uniformly black or white and would match by chance.
  const int i = dims[0] / 2, j = dims[1] / 2;
  // Compares channel by channel, opacity included in the RGBA row. Swapped channels would show
  // here as a difference.
  for (int c = 0; c < components; ++c)
  {
    QCOMPARE(output->GetScalarComponentAsDouble(i, j, 0, c),
      volume->GetImageData()->GetScalarComponentAsDouble(i, j, 0, c));
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::everyOfferedFileTypeLoads()
{
  // Every type the reader's filters and the storage node's lists offer is
  // read by a format of the table: a file of each, made here, loads as a
  // volume with its voxels.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // Used only for its list of name filters; the files are loaded through the logic directly.
  qTarnelVolumesReader reader(logic);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  // Three lists from two sources: the filters of the reader, and the read and write lists of the
  // storage node. They are kept by hand in separate places, so they can drift apart.
  const QStringList offered = qTarnelGUITestFiles::nameFilterExtensions(reader.extensions());
  const QStringList readable = qTarnelGUITestFiles::fileTypeExtensions(storage->GetSupportedReadFileTypes());
  const QStringList writable = qTarnelGUITestFiles::fileTypeExtensions(storage->GetSupportedWriteFileTypes());
  // The big loop below walks through the readable types only. This check makes the other two lists
  // subsets of it, so that a loop over one list covers all three.
  for (const QString& extension : offered + writable)
  {
    QVERIFY2(readable.contains(extension), qPrintable(extension + " is offered but not in the storage node's list"));
  }
  // Guards against lists that were parsed to nothing: with an empty list all loops would pass
  // without testing a file. The two types are ones easily left out.
  QVERIFY(readable.contains(".mgz") && readable.contains(".mnc"));

  vtkNew<vtkImageData> image;
  // The same 5 x 4 x 1 voxels with the values 0 to 19 that the helper functions write byte by
  // byte, so one comparison serves all the formats.
  image->SetDimensions(5, 4, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int v = 0; v < 20; ++v)
  {
    image->GetPointData()->GetScalars()->SetTuple1(v, v);
  }
  // Problems are collected and reported together at the end, so one run names all the types that
  // fail and not just the first.
  QStringList failures;
  int index = 0;
  for (const QString& extension : readable)
  {
    // Each file its own base name: .hdr and .img files come in pairs.
    const QString path = this->Folder.filePath(QString("type%1%2").arg(index++).arg(extension));
    bool written = false;
    // Covers the plain and the compressed variant: a name that is exactly ".mgh" is written as it
    // is, anything else that begins with ".mg" is compressed.
    if (extension.startsWith(".mg"))
    {
      written = writeMGH(path, extension != ".mgh");
    }
    else if (extension == ".lsm")
    {
      written = writeLSM(path);
    }
    else if (extension == ".spr")
    {
      // Leaves two files in the folder, the header under this path and the data beside it; only
      // the header is loaded.
      written = writeStimulate(path);
    }
    else if (extension == ".ima")
    {
      // DICOM files of another name.
      const QString dicom = path + ".dcm";
      // The toolkit picks its output format from the file name. Writing under ".dcm" gives a DICOM
      // file, which the rename below then gives the extension under test.
      vtkNew<vtkToolkitBridgeImageWriter> writer;
      writer->SetInputData(image);
      writer->SetFileName(dicom.toUtf8().constData());
      // Renames only after a successful write. Afterwards no ".dcm" file is left, so the read has
      // to recognise the content under the other name.
      written = writer->Write() && QFile::rename(dicom, path);
    }
    else
    {
      // All remaining types are written by the toolkit itself, chosen by the extension of the
      // path.
      vtkNew<vtkToolkitBridgeImageWriter> writer;
      writer->SetInputData(image);
      writer->SetFileName(path.toUtf8().constData());
      written = writer->Write();
      if (!written)
      {
        // A type that cannot be written here is reported with the writer's own reason and skipped;
        // loading the absent file would only add a second, misleading failure.
        failures << extension + ": not written (" + writer->GetErrorString() + ")";
        continue;
      }
    }
    // Reached with a false value only by the hand-made and renamed files. There it means that the
    // test set-up failed and not the reading, so the test stops.
    QVERIFY2(written, qPrintable(path));
    // SingleFile keeps the read to this path; the folder is full of files whose names differ from
    // it in little more than a number.
    vtkKSDLVolumeNode* volume =
      logic->AddArchetypeVolume(path.toUtf8().constData(), "type", vtkTarnelVolumesLogic::SingleFile);
    if (!volume)
    {
      // Takes the reasons from the logic right away, since the next load replaces its messages.
      failures << extension + ": " + QString::fromStdString(logic->GetLastReadMessages()->GetAllMessagesAsString());
      continue;
    }
    vtkImageData* read = volume->GetImageData();
    int dims[3];
    read->GetDimensions(dims);
    // Checked before the voxels: the loop below addresses a grid of 5 by 4 and would leave the
    // image if a format had swapped or dropped an axis.
    if (dims[0] != 5 || dims[1] != 4 || dims[2] != 1)
    {
      failures << extension + QString(": %1 x %2 x %3 voxels").arg(dims[0]).arg(dims[1]).arg(dims[2]);
      continue;
    }
    // JPEG keeps only an approximation of the voxels.
    const double tolerance = extension.startsWith(".jp") ? 3.0 : 0.0;
    for (int v = 0; v < 20; ++v)
    {
      // Turns the running number back into indices: v = 13 is i = 3, j = 2. For formats with
      // several components the first one is compared.
      const double value = read->GetScalarComponentAsDouble(v % 5, v / 5, 0, 0);
      if (std::fabs(value - v) > tolerance)
      {
        failures << extension + QString(": voxel %1 holds %2").arg(v).arg(value);
        // One wrong voxel is enough to report a type; a shifted image would otherwise fill the
        // report with 20 lines.
        break;
      }
    }
  }
  // Prints one line per failed type.
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::logicRefusesUnreadableFilesAndAddsNothing()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // The refused loads below must bring the count back to this number: no volume, and no storage or
  // display node left over from the attempt.
  const int before = scene()->GetNumberOfNodes();
  QVERIFY(!logic->AddArchetypeVolume(this->Folder.filePath("missing.nrrd").toUtf8().constData(), "missing"));
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  // Asks for an error and not just some message: a file that does not exist may not pass as a
  // warning.
  QVERIFY(logic->GetLastReadMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);

  // A NRRD header whose data file is short.
  const QString damaged = this->Folder.filePath("damaged.nrrd");
  // The header announces 40 x 30 x 20 voxels of 2 bytes, 48000 bytes, and only the four characters
  // "0123" follow. The header itself is well formed, so the refusal has to come from the data.
  QVERIFY(writeText(damaged, "NRRD0004\ntype: short\ndimension: 3\nsizes: 40 30 20\nencoding: raw\n"
                             "endian: little\n\n0123"));
  QVERIFY(!logic->AddArchetypeVolume(damaged.toUtf8().constData(), "damaged"));
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  // Any kind of message will do here; that there is a reason matters, not how it is graded.
  QVERIFY(logic->GetLastReadMessages()->GetNumberOfMessages() > 0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::logicReadsNifti2Volumes()
{
  // A NIfTI-2 file loads as the same image saved as NIfTI-1 does: the same
  // geometry and voxels; a colour one as a vector volume; a truncated one
  // adds nothing and says why.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // One description of an image, written twice below in the two file versions, so every difference
  // after loading comes from the reading of the newer version.
  tarnelNiftiFixture::Image image;
  // Stored integers are multiplied by this on reading, which makes the loaded voxels
  // floating-point numbers.
  image.Slope = 0.5;
  image.QformCode = 1;
  // A rotation part that is not zero turns the axes of the grid. An axis-aligned grid could hide
  // an error in the rotation, because most elements of its matrix are zero anyway.
  image.Quatern[2] = 0.25;
  image.Qoffset[0] = -40.0;
  image.Qoffset[1] = 12.5;
  image.Qoffset[2] = 7.0;
  // 140 values, one per voxel. 37 and 101 have no common divisor, so the first 101 values run
  // through every remainder from 0 to 100 and the stored integers reach both -50 and 50. With the
  // slope 0.5 the loaded range is -25 to 25, as checked below.
  for (int i = 0; i < 7 * 5 * 4; ++i)
  {
    image.Values.push_back((i * 37) % 101 - 50);
  }
  const QString nifti1 = this->Folder.filePath("oblique1.nii.gz");
  const QString nifti2 = this->Folder.filePath("oblique2.nii.gz");
  // The second argument is the version of the format; the image is the same object in both calls.
  QVERIFY(tarnelNiftiFixture::Write(image, 1, nifti1));
  QVERIFY(tarnelNiftiFixture::Write(image, 2, nifti2));
  vtkKSDLVolumeNode* volume1 = logic->AddArchetypeVolume(nifti1.toUtf8().constData(), "oblique1");
  vtkKSDLVolumeNode* volume2 = logic->AddArchetypeVolume(nifti2.toUtf8().constData(), "oblique2");
  QVERIFY(volume1);
  // Shows the reasons of the logic if the newer version is refused; they belong to this load
  // because it was the last one.
  QVERIFY2(volume2, logic->GetLastReadMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(volume2->IsA("vtkKSDLScalarVolumeNode"));
  vtkNew<vtkMatrix4x4> ijkToRas1;
  vtkNew<vtkMatrix4x4> ijkToRas2;
  volume1->GetIJKToRASMatrix(ijkToRas1);
  volume2->GetIJKToRASMatrix(ijkToRas2);
  // Element i sits in row i / 4 and column i % 4: i = 7 is row 1, column 3. All 16 are compared,
  // so rotation, spacing and origin have to agree.
  for (int i = 0; i < 16; ++i)
  {
    QCOMPARE(ijkToRas2->GetElement(i / 4, i % 4), ijkToRas1->GetElement(i / 4, i % 4));
  }
  // Comparing the two files with each other would miss an error common to both. This ties the
  // origin to the number given above: NIfTI coordinates point right, anterior and superior, as the
  // matrix does, so -40 keeps its sign.
  QCOMPARE(ijkToRas2->GetElement(0, 3), -40.0);
  QCOMPARE(volume2->GetImageData()->GetScalarType(), VTK_FLOAT); // scaled
  QCOMPARE(volume2->GetImageData()->GetScalarRange()[0], volume1->GetImageData()->GetScalarRange()[0]);
  // Again a fixed number beside the comparison: the smallest stored value -50 times 0.5.
  QCOMPARE(volume2->GetImageData()->GetScalarRange()[0], -25.0);
  QCOMPARE(volume2->GetImageData()->GetScalarRange()[1], 25.0);

  // A copy with the geometry of the first image; type, slope and voxels are then replaced. The
  // original stays as it was and is used again for the truncated file.
  tarnelNiftiFixture::Image colours = image;
  colours.Datatype = 128;
  // A slope of zero means in NIfTI that the values are not scaled, so the colour bytes stay what
  // they are.
  colours.Slope = 0.0;
  colours.Values.clear();
  // Three values per voxel, 7 x 5 x 4 x 3 = 420. The remainder keeps each within a byte: number
  // 300 is stored as 44.
  for (int i = 0; i < 7 * 5 * 4 * 3; ++i)
  {
    colours.Values.push_back(i % 256);
  }
  const QString rgb = this->Folder.filePath("colours2.nii");
  QVERIFY(tarnelNiftiFixture::Write(colours, 2, rgb));
  vtkKSDLVolumeNode* colourVolume = logic->AddArchetypeVolume(rgb.toUtf8().constData(), "colours");
  QVERIFY2(colourVolume, logic->GetLastReadMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(colourVolume->IsA("vtkKSDLVectorVolumeNode"));
  QCOMPARE(colourVolume->GetImageData()->GetNumberOfScalarComponents(), 3);

  // Counted anew, because the three successful loads above have added nodes.
  const int before = scene()->GetNumberOfNodes();
  const QString cut = this->Folder.filePath("cut2.nii");
  // The whole file in memory; the next line saves it without its last 10 bytes.
  const QByteArray content = tarnelNiftiFixture::SingleFile(image, 2);
  QVERIFY(tarnelNiftiFixture::WriteBytes(cut, content.left(content.size() - 10)));
  QVERIFY(!logic->AddArchetypeVolume(cut.toUtf8().constData(), "cut"));
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  const QString messages = QString::fromStdString(logic->GetLastReadMessages()->GetAllMessagesAsString());
  // The size is 824 bytes complete and 814 after the cut; the 140 voxels of 2 bytes account for
  // 280 of them. The message must name both numbers, so a user can tell a truncated download from
  // a wrong header.
  QVERIFY2(messages.contains("holds 814 bytes but its header needs 824 (truncated file or wrong sizes)"),
    qPrintable(messages));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  // The key stands among the header lines before the empty line, so the file is recognised as
  // diffusion-weighted and gets the highest value of this table.
  QTest::newRow("dwi nrrd") << "dwi.nrrd" << QByteArray("NRRD0004\ntype: short\nmodality:=DWMRI\n\n") << 0.7;
  // The word is found in lower case, after other text in its line and without the usual ":="
  // separator: the search is lenient about spelling, not about place.
  QTest::newRow("dwi nhdr, key inside a line")
    << "dwi.nhdr" << QByteArray("NRRD0005\nDWMRI_b-value:=1000\nxx modality: dwmri\n") << 0.7;
  // The empty line ends a NRRD header. What follows is voxel data, and a matching byte sequence
  // there must not raise the confidence.
  QTest::newRow("modality after the header")
    << "late.nrrd" << QByteArray("NRRD0004\ntype: short\n\nmodality:=DWMRI\n") << 0.55;
  // The first line decides whether this is a NRRD header at all. Without the right start the keys
  // are not believed, and the value for the extension is left.
  QTest::newRow("not a nrrd header") << "scan.nrrd" << QByteArray("hello\nmodality:=DWMRI\n") << 0.55;
  // A modality is given but a different one, so the value is again the one of the extension.
  QTest::newRow("plain nrrd") << "plain.nrrd" << QByteArray("NRRD0004\ntype: short\nmodality:=CT\n\n") << 0.55;
  // The first line is looked at within its first bytes only.
  QTest::newRow("first line without a line end in its first bytes")
    << "long.nrrd" << QByteArray("NRRD0004" + QByteArray(1 << 16, 'x') + "\nmodality:=DWMRI\n\n") << 0.55;
  // One byte is no valid image, yet the value is 0.57: for this type the name decides and the
  // content is not judged.
  QTest::newRow("nifti") << "head.nii.gz" << QByteArray("x") << 0.57;
  // The fallback for an extension that is not in the list. It is not zero, so such a file can
  // still be offered to the reader.
  QTest::newRow("unlisted extension") << "notes.xyz" << QByteArray("x") << 0.5;
}

void qTarnelVolumesModuleTest::readerConfidence()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  const QString path = this->Folder.filePath(name);
  QVERIFY(writeText(path, content));
  // Made without a logic: asking for the confidence must work before anything can be loaded.
  qTarnelVolumesReader reader;
  QCOMPARE(reader.canLoadFileConfidence(path), confidence);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::readerLoadsWithOptionsAndSelectsTheVolume()
{
  // The reader gets this logic and does not share the one of the application, so the test is
  // independent of the registered module.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  qTarnelVolumesReader reader(logic);
  reader.setKSDLScene(scene());
  // The name under which the IO manager finds readers of this kind;
  // moduleRegistersReaderAndWriter() looks the reader up by the same string.
  QCOMPARE(reader.fileType(), QString("VolumeFile"));
  QCOMPARE(reader.extensions().size(), 4);
  vtkKSDLSelectionNode* selection = appLogic()->GetSelectionNode();
  QVERIFY(selection);

  // Two dots on purpose. The expected name is "small", so everything from the first dot on is
  // dropped, not just the last extension.
  const QString nrrd = this->Folder.filePath("small.volume.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(nrrd));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = nrrd;
  // Only the file name is given, so name, kind and display are the defaults of the reader.
  QVERIFY(reader.load(properties));
  QCOMPARE(reader.loadedNodes().size(), 1);
  vtkKSDLNode* node = scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData());
  QVERIFY(node);
  QCOMPARE(QString(node->GetName()), QString("small"));
  // Loading also shows: without a "show" property the new volume becomes the active one.
  QCOMPARE(QString(selection->GetActiveVolumeID()), QString(node->GetID()));

  // Label map and centred, a given colour table: the active label volume.
  properties["labelmap"] = true;
  // The map is reused, so the file name from the first load is still in it. The properties add up
  // from load to load until clear() is called.
  properties["center"] = true;
  properties["name"] = "labels";
  properties["colorNodeID"] = QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID());
  QVERIFY(reader.load(properties));
  vtkKSDLVolumeNode* labels =
    vtkKSDLVolumeNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(labels && labels->IsA("vtkKSDLLabelMapVolumeNode"));
  QCOMPARE(QString(labels->GetName()), QString("labels"));
  // The centring request and the label map request came together; both have to arrive in the node.
  QVERIFY(labels->IsCentered());
  // A label map becomes the active label volume. The line after next checks the other half: the
  // scalar volume loaded before stays the active volume.
  QCOMPARE(QString(selection->GetActiveLabelVolumeID()), QString(labels->GetID()));
  QCOMPARE(QString(selection->GetActiveVolumeID()), QString(node->GetID()));
  // The table was given as a property; it has to end up on the display node of the new volume.
  QCOMPARE(QString(labels->GetVolumeDisplayNode()->GetColorNodeID()),
    QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));

  // A node ID that names no colour node (only a script gives one): the
  // volume is read with its default colours, and the user told so.
  properties["colorNodeID"] = QString(node->GetID());
  // A new name keeps this load apart from the one before; "labelmap" and "center" are still set.
  properties["name"] = "uncoloured";
  // The unusable colour ID must not cost the user the volume, so the load still succeeds.
  QVERIFY(reader.load(properties));
  // Exactly one warning: the problem is reported once, although both the reader and the logic take
  // part in the load.
  QCOMPARE(reader.userMessages()->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY2(QString::fromStdString(reader.userMessages()->GetAllMessagesAsString()).contains("is not a color node"),
    reader.userMessages()->GetAllMessagesAsString().c_str());

  // show false: the selection stays.
  properties.clear();
  // The clearing before this line also drops "labelmap", "colorNodeID" and the name, which would
  // otherwise steer this load as well.
  properties["fileName"] = nrrd;
  properties["show"] = false;
  QVERIFY(reader.load(properties));
  // Still the very first volume. The loads in between were label maps and went to the other slot,
  // and this one was asked not to show.
  QCOMPARE(QString(selection->GetActiveVolumeID()), QString(node->GetID()));

  // A failed load: no node, the reasons in the reader's messages.
  properties["fileName"] = this->Folder.filePath("missing.nrrd");
  QVERIFY(!reader.load(properties));
  // The list belongs to the last load only. IDs of the earlier, successful load must not be left
  // in it.
  QVERIFY(reader.loadedNodes().isEmpty());
  QVERIFY(reader.userMessages()->GetNumberOfMessages() > 0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::readerKeepsTheLayersTheUserArranged()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  qTarnelVolumesReader reader(logic);
  reader.setKSDLScene(scene());
  vtkNew<vtkKSDLSliceCompositeNode> compositePrototype;
  // The layout name makes this a view of its own, different from the composite nodes the other
  // tests create.
  compositePrototype->SetLayoutName("ReaderTestView");
  // Works on with the node that the scene returns. AddNode() may keep another object than the one
  // passed in, so the prototype is not touched again.
  vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(scene()->AddNode(compositePrototype));
  QVERIFY(composite);

  const QString nrrd = this->Folder.filePath("arranged.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(nrrd));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = nrrd;
  QVERIFY(reader.load(properties));
  const QString first = reader.loadedNodes().first();
  // The same file twice gives two separate volumes with different IDs, which is all the
  // arrangement below needs.
  QVERIFY(reader.load(properties));
  const QString second = reader.loadedNodes().first();
  // A new scalar volume is the background.
  QCOMPARE(QString(composite->GetBackgroundVolumeID()), second);
  // The user puts the first one back and the second one in the foreground.
  composite->SetBackgroundVolumeID(first.toUtf8().constData());
  // From here on the layers differ from what loading alone would produce, so a load that resets
  // them is noticed.
  composite->SetForegroundVolumeID(second.toUtf8().constData());

  // A label map goes into the label layer only.
  properties["labelmap"] = true;
  QVERIFY(reader.load(properties));
  const QString labels = reader.loadedNodes().first();
  // One layer changes and the two others are compared with what the user set; that pattern repeats
  // for the scalar load below.
  QCOMPARE(QString(composite->GetLabelVolumeID()), labels);
  QCOMPARE(QString(composite->GetBackgroundVolumeID()), first);
  QCOMPARE(QString(composite->GetForegroundVolumeID()), second);

  // Another scalar volume replaces the background only.
  properties.remove("labelmap");
  QVERIFY(reader.load(properties));
  const QString third = reader.loadedNodes().first();
  QCOMPARE(QString(composite->GetBackgroundVolumeID()), third);
  QCOMPARE(QString(composite->GetForegroundVolumeID()), second);
  QCOMPARE(QString(composite->GetLabelVolumeID()), labels);
  // Taken out by hand. A view left in the scene would be a further slice view for the tests that
  // follow, which count and compare the layers of the views.
  scene()->RemoveNode(composite);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::readerLeavesOutTheDataFilesOfHeaders_data()
{
  QTest::addColumn<QString>("header");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QStringList>("offered"); // the files left in the list, in order
  // Eight voxels of one byte, matching the 8-byte data files the test writes. The line naming the
  // data file is added in each row.
  const QByteArray meta = "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_UCHAR\n";
  // Lacks the empty line at the end because rows may still add header fields.
  const QByteArray nrrd = "NRRD0004\ntype: uchar\ndimension: 3\nsizes: 2 2 2\nencoding: raw\n";
  QTest::newRow("x.mha naming x.raw") << "x.mha" << QByteArray(meta + "ElementDataFile = x.raw\n")
                                      << QStringList{ "x.mha", "y.raw" };
  // Same text as in the row before under another extension: the content decides whether a data
  // file is named, not the ending of the header's name.
  QTest::newRow("x.mhd naming x.raw") << "x.mhd" << QByteArray(meta + "ElementDataFile = x.raw\n")
                                      << QStringList{ "x.mhd", "y.raw" };
  QTest::newRow("x.nhdr naming x.raw") << "x.nhdr" << QByteArray(nrrd + "data file: x.raw\n")
                                       << QStringList{ "x.nhdr", "y.raw" };
  // LOCAL means that the voxels follow in the same file. The header then claims no other file, and
  // x.raw stays in the list although it has the same base name.
  QTest::newRow("x.mha with its voxels inside")
    << "x.mha" << QByteArray(meta + "ElementDataFile = LOCAL\n" + QByteArray(8, '\1'))
    << QStringList{ "x.mha", "x.raw", "y.raw" };
}

/// A detached header's data file beside it is read through the header: the
/// folder scan of the Add Data dialog does not offer it as a volume of its
/// own. Data files no header names stay offered.
void qTarnelVolumesModuleTest::readerLeavesOutTheDataFilesOfHeaders()
{
  QFETCH(QString, header);
  QFETCH(QByteArray, content);
  QFETCH(QStringList, offered);
  // A folder of its own, because the test concerns neighbouring files and the common folder holds
  // many.
  QTemporaryDir folder;
  QVERIFY(writeText(folder.filePath(header), content));
  QVERIFY(writeText(folder.filePath("x.raw"), QByteArray(8, '\2')));
  // Named by none of the headers, so it has to survive in every row; without it a reader that
  // drops all raw files would pass.
  QVERIFY(writeText(folder.filePath("y.raw"), QByteArray(8, '\3')));
  QFileInfoList list;
  for (const QString& name : { header, QString("x.raw"), QString("y.raw") })
  {
    list << QFileInfo(folder.filePath(name));
  }
  // No logic is needed: the scan reads the header texts and loads no volume.
  qTarnelVolumesReader reader;
  QFileInfo archetype;
  qTarnelIO::IOProperties properties;
  // The list is changed in place. The return value is left aside here, since it tells about a
  // detected series and not about removed data files.
  reader.examineFileInfoList(list, archetype, properties);
  QStringList names;
  for (const QFileInfo& entry : list)
  {
    names << entry.fileName();
  }
  // Compares names and order together; the remaining files must keep the order in which the folder
  // listed them.
  QCOMPARE(names, offered);
}

void qTarnelVolumesModuleTest::readerPassesOnWarningsOfAWholeRead_data()
{
  QTest::addColumn<QString>("header");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("warning");
  const QByteArray nrrd = "NRRD0004\ntype: uchar\ndimension: 3\nsizes: 2 2 2\nencoding: raw\n";
  // The path leads up and into a sibling folder. The volume is still read from there, but the user
  // is told about it.
  QTest::newRow("NRRD data file in a peer folder")
    << "v.nhdr" << QByteArray(nrrd + "data file: ../peer/v.raw\n") << "is outside the header's folder";
  QTest::newRow("MetaImage data file in a peer folder")
    << "v.mhd"
    << QByteArray("ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_UCHAR\n"
                  "ElementDataFile = ../peer/v.raw\n")
    << "is outside the header's folder";
  // The last line has no line end, as in a file cut off while being written. This header names the
  // sibling folder as well, so the warning text is searched for the expected part and not compared
  // as a whole.
  QTest::newRow("NRRD header without its last line end")
    << "v.nhdr" << QByteArray(nrrd + "data file: ../peer/v.raw\nkey:=value") << "it may be cut short";
}

/// The warnings of a volume read whole reach the caller of the reader, as
/// its refusals do.
void qTarnelVolumesModuleTest::readerPassesOnWarningsOfAWholeRead()
{
  QFETCH(QString, header);
  QFETCH(QByteArray, content);
  QFETCH(QString, warning);
  QTemporaryDir folder;
  // Two folders side by side, so that "../peer" is a valid way from the header to its data and yet
  // outside the header's folder.
  QVERIFY(QDir(folder.path()).mkpath("headers"));
  QVERIFY(QDir(folder.path()).mkpath("peer"));
  // The length is given explicitly, so the array has exactly 8 bytes whatever their values are.
  QVERIFY(writeText(folder.filePath("peer/v.raw"), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)));
  QVERIFY(writeText(folder.filePath("headers/" + header), content));
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  qTarnelVolumesReader loader(logic);
  loader.setKSDLScene(scene());
  qTarnelIO::IOProperties load;
  load["fileName"] = folder.filePath("headers/" + header);
  QVERIFY(loader.load(load));
  vtkKSDLVolumeNode* volume =
    vtkKSDLVolumeNode::SafeDownCast(scene()->GetNodeByID(loader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(volume);
  // Voxel 7 is the last byte of the data file. The value 8 proves that the detached data were
  // really read and that the warning did not replace them.
  QCOMPARE(volume->GetImageData()->GetPointData()->GetScalars()->GetComponent(7, 0), 8.0);
  const QString text = QString::fromStdString(loader.userMessages()->GetAllMessagesAsString());
  // One message of this type, even in the row whose header gives two reasons for a warning.
  QCOMPARE(loader.userMessages()->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY2(text.contains(warning), qPrintable(text));
}

void qTarnelVolumesModuleTest::readerFoldsANumberedSeries()
{
  QTemporaryDir folder;
  const QString source = ExampleData + "BrainProtonDensitySlice256x256.png";
  QFileInfoList list;
  // Same name with a running number of fixed width: the pattern by which files are taken as one
  // series.
  const QStringList names = { "img001.png", "img002.png", "img003.png" };
  for (const QString& name : names)
  {
    // Three copies of one picture. Equal sizes matter for the stack below, the content does not.
    QVERIFY(QFile::copy(source, folder.filePath(name)));
    list << QFileInfo(folder.filePath(name));
  }
  QVERIFY(writeText(folder.filePath("notes.txt"), "notes"));
  // A stranger at the end of the list: folding the series must leave it where it is.
  list << QFileInfo(folder.filePath("notes.txt"));
  qTarnelVolumesReader reader;
  QFileInfo archetype;
  qTarnelIO::IOProperties properties;
  // True reports that a series was found and that the list, the archetype and the properties were
  // filled in.
  QVERIFY(reader.examineFileInfoList(list, archetype, properties));
  // Four entries become two: the three pictures are represented by the first of them.
  QCOMPARE(list.size(), 2);
  QCOMPARE(list[0].fileName(), QString("img001.png"));
  QCOMPARE(list[1].fileName(), QString("notes.txt"));
  QCOMPARE(archetype.fileName(), QString("img001.png"));
  // The answer to the caller: loading the archetype must take the whole series and not the single
  // file. The options widget shows this through updateGUI().
  QCOMPARE(properties.value("singleFile").toBool(), false);

  // Unrelated files: nothing changes.
  QFileInfoList unrelated;
  // The content is a bare first line. It names no data file, so there is nothing for the header
  // scan to remove either.
  QVERIFY(writeText(folder.filePath("alpha.nrrd"), "NRRD0004\n"));
  unrelated << QFileInfo(folder.filePath("notes.txt")) << QFileInfo(folder.filePath("alpha.nrrd"));
  QFileInfo none;
  qTarnelIO::IOProperties untouched;
  // Nothing to fold: false is returned, and the following checks see to it that list and
  // properties are exactly as before.
  QVERIFY(!reader.examineFileInfoList(unrelated, none, untouched));
  QCOMPARE(unrelated.size(), 2);
  QVERIFY(untouched.isEmpty());

  // The series loads as one volume of three slices.
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // A second reader with a logic, since the first was made without one and can only examine lists.
  qTarnelVolumesReader loader(logic);
  loader.setKSDLScene(scene());
  qTarnelIO::IOProperties load;
  load["fileName"] = folder.filePath("img001.png");
  // Same property as the one the examination returned; together with the first file's name it asks
  // for the series.
  load["singleFile"] = false;
  QVERIFY(loader.load(load));
  vtkKSDLVolumeNode* volume =
    vtkKSDLVolumeNode::SafeDownCast(scene()->GetNodeByID(loader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(volume);
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  // One slice per file. Had only img001.png been read, the depth would be 1.
  QCOMPARE(dims[2], 3);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::readerReadsEachHeaderOnce_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("detachedData"); // in once.raw, when given
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<int>("components");
  // The part common to the rows with one component. It has no empty line at the end, so the rows
  // add their encoding and close the header themselves.
  const QByteArray grid = "dimension: 3\nsizes: 2 2 2\nspace: left-posterior-superior\n"
                          "space directions: (1,0,0) (0,1,0) (0,0,1)\n";
  // Values 1 to 8, so the last voxel can be recognised by its 8. The length is passed along
  // because the text is binary data.
  const QByteArray voxels("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // The %1 stands for the length of the first axis, which holds the components of a voxel. That
  // axis has no direction in space, hence the "none" before the three vectors.
  const QByteArray four =
    "dimension: 4\nsizes: %1 2 2 2\nspace: left-posterior-superior\n"
    "space directions: none (1,0,0) (0,1,0) (0,0,1)\nmeasurement frame: (1,0,0) (0,1,0) (0,0,1)\n";
  QTest::newRow("attached raw") << "once.nrrd"
                                << QByteArray("NRRD0004\ntype: uint8\n" + grid + "encoding: raw\n\n" + voxels)
                                << QByteArray() << "vtkKSDLScalarVolumeNode" << 1;
  // Only the voxels are compressed; the header stays readable text. This takes another way through
  // the reading of the data than the row before.
  QTest::newRow("attached gzip") << "oncegz.nrrd"
                                 << QByteArray(
                                      "NRRD0004\ntype: uint8\n" + grid + "encoding: gzip\n\n" + gzipped(voxels))
                                 << QByteArray() << "vtkKSDLScalarVolumeNode" << 1;
  // Three parts take an interest in this header: the choice of the node class, the read, and the
  // search for the data file. That makes repeated reading most likely here.
  QTest::newRow("detached") << "once.nhdr"
                            << QByteArray("NRRD0004\ntype: uint8\n" + grid + "encoding: raw\ndata file: once.raw\n")
                            << voxels << "vtkKSDLScalarVolumeNode" << 1;
  // replace() changes the array it is called on, so each row works on a copy of the pattern. Three
  // components for 8 voxels need 24 bytes: the 8 values repeated three times.
  QTest::newRow("vector") << "vector.nrrd"
                          << QByteArray("NRRD0004\ntype: uint8\n" + QByteArray(four).replace("%1", "3") +
                                        "kinds: vector domain domain domain\nencoding: raw\n\n" + voxels.repeated(3))
                          << QByteArray() << "vtkKSDLVectorVolumeNode" << 3;
  // The first axis is a list of three images, and there is one gradient line for each. Without the
  // modality and gradient keys the same data would ask for another node class.
  QTest::newRow("diffusion-weighted")
    << "dwi.nrrd"
    << QByteArray("NRRD0004\ntype: uint8\n" + QByteArray(four).replace("%1", "3") +
                  "kinds: list domain domain domain\nencoding: raw\nmodality:=DWMRI\nDWMRI_b-value:=1000\n"
                  "DWMRI_gradient_0000:=0 0 0\nDWMRI_gradient_0001:=1 0 0\nDWMRI_gradient_0002:=0 1 0\n\n" +
                  voxels.repeated(3))
    << QByteArray() << "vtkKSDLDiffusionWeightedVolumeNode" << 3;
  // The file stores the 6 different numbers of a symmetric matrix, 48 bytes in all; the loaded
  // volume has the full 9 per voxel. The expected count therefore differs from the size in the
  // header.
  QTest::newRow("tensors") << "dti.nrrd"
                           << QByteArray("NRRD0004\ntype: uint8\n" + QByteArray(four).replace("%1", "6") +
                                         "kinds: 3D-symmetric-matrix domain domain domain\nencoding: raw\n\n" +
                                         voxels.repeated(6))
                           << QByteArray() << "vtkKSDLDiffusionTensorVolumeNode" << 9;
}

/// One load of a NRRD file (the reader's confidence, as the application's
/// IO manager asks it, and the read: the node class its header asks for,
/// the read itself, the files it names) reads its header from disk once,
/// and makes the node the header asks for. The logic alone does the same.
void qTarnelVolumesModuleTest::readerReadsEachHeaderOnce()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, detachedData);
  QFETCH(QString, nodeClass);
  QFETCH(int, components);
  QTemporaryDir folder;
  const QString file = folder.filePath(name);
  QVERIFY(writeText(file, content));
  // Only the detached row brings separate data, and its header names them "once.raw", so the name
  // here is fixed.
  if (!detachedData.isEmpty())
  {
    QVERIFY(writeText(folder.filePath("once.raw"), detachedData));
  }
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  qTarnelVolumesReader reader(logic);
  reader.setKSDLScene(scene());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  // The counter runs on for the whole process, over all rows and tests. Only differences from this
  // value say anything.
  const unsigned long long before = tarnel::NrrdHeaderLoad::GetNumberOfFileReads();
  {
    // While this object lives, a header read once is kept for everyone who asks for it again. It
    // spans the confidence and the load, which are separate calls; without it each would go to the
    // disk. The inner braces end its life before the count is taken.
    const tarnel::NrrdHeaderLoad load;
    QVERIFY(reader.canLoadFileConfidence(file) > 0.0);
    QVERIFY2(reader.load(properties), reader.userMessages()->GetAllMessagesAsString().c_str());
  }
  // One read for the confidence and the whole load together.
  QCOMPARE(tarnel::NrrdHeaderLoad::GetNumberOfFileReads() - before, 1ull);
  vtkKSDLVolumeNode* volume =
    vtkKSDLVolumeNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(volume && volume->GetImageData());
  QCOMPARE(QString(volume->GetClassName()), nodeClass);
  // Eight points in each row: the component axis must not have been taken for an axis of the grid.
  QCOMPARE(volume->GetImageData()->GetNumberOfPoints(), vtkIdType(8));
  // Components fastest: the last voxel's values are the file's last ones.
  vtkDataArray* values = volume->GetImageData()->GetPointData()->GetArray(0);
  QCOMPARE(values->GetNumberOfComponents(), components);
  // Rows with several components repeat the 8 bytes, so their voxels have no such simple expected
  // value; for them class and component count are checked.
  if (components == 1)
  {
    QCOMPARE(values->GetComponent(7, 0), 8.0);
  }

  // No shared header object is alive now except what the logic makes itself, so this load reads
  // the file anew, once.
  vtkKSDLVolumeNode* again = logic->AddArchetypeVolume(file.toUtf8().constData(), "again");
  QVERIFY(again);
  QCOMPARE(QString(again->GetClassName()), nodeClass);
  // Still measured from the start: one read through the reader and one through the logic.
  QCOMPARE(tarnel::NrrdHeaderLoad::GetNumberOfFileReads() - before, 2ull);
}

//-----------------------------------------------------------------------------
/// A .nrrd file without a line end in its first bytes is refused with that
/// reason (not read whole in search of one), and adds nothing.
void qTarnelVolumesModuleTest::readerRefusesAFirstLineWithoutALineEnd()
{
  const QString file = this->Folder.filePath("no-line-end.nrrd");
  // Eight letters and 4 x 1024 x 1024 more without a line end. Reading on until a line is complete
  // would take in all 4 MB.
  QVERIFY(writeText(file, "NRRD0004" + QByteArray(4 << 20, 'x')));
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  qTarnelVolumesReader reader(logic);
  reader.setKSDLScene(scene());
  // A refused file must leave the scene as it was; the count is compared after the load.
  const int nodes = scene()->GetNumberOfNodes();
  // The extension alone gives this value; the odd first line lowers it no further, so the file
  // does reach the reader and is refused there with a reason.
  QCOMPARE(reader.canLoadFileConfidence(file), 0.55);
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  QVERIFY(!reader.load(properties));
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
  const QString said = QString::fromStdString(reader.userMessages()->GetAllMessagesAsString());
  // The limit of 4096 bytes is part of the message, so changing it in the header code means
  // changing it here.
  QVERIFY2(said.contains("its first line has no line end in its first 4096 bytes"), qPrintable(said));
  // Files are often loaded several at a time; the path tells the user which one is meant.
  QVERIFY2(said.contains(file), qPrintable(said));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::optionsWidgetGuessesFromFileNames_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("singleFile");
  QTest::addColumn<bool>("labelMap");
  // The plain case: a name without a number and without a label word is a single scalar volume.
  QTest::newRow("ct") << "ct.nrrd"
                      << "ct" << true << false;
  // A name that is nothing but a number looks like one slice of many, so the single-file box is
  // cleared.
  QTest::newRow("number name") << "001.dcm"
                               << "001" << false << false;
  // Here the number is the extension. It is cut from the name, and the file is again taken as part
  // of a series.
  QTest::newRow("number extension") << "image.001"
                                    << "image" << false << false;
  // The underscore separates words, so "label" is found at the end of the name. The guess does not
  // change the name itself.
  QTest::newRow("label word") << "brain_label.nrrd"
                              << "brain_label" << true << true;
  // Capital letters and the plural count as well, and both parts of the double extension are cut.
  QTest::newRow("labels") << "Labels.nii.gz"
                          << "Labels" << true << true;
  // The word may be the whole name.
  QTest::newRow("seg") << "seg.nrrd"
                       << "seg" << true << true;
  // A dash separates words as an underscore does.
  QTest::newRow("dash seg") << "brain-seg.nrrd"
                            << "brain-seg" << true << true;
  // The word must stand alone: "labelmap" merely begins with it, so no label map is assumed.
  QTest::newRow("labelmap is no word") << "labelmap.nrrd"
                                       << "labelmap" << true << false;
  // The same for the second word, which is only the beginning of "segmentation".
  QTest::newRow("segmentation is no word") << "segmentation.nrrd"
                                           << "segmentation" << true << false;
}

void qTarnelVolumesModuleTest::optionsWidgetGuessesFromFileNames()
{
  QFETCH(QString, fileName);
  QFETCH(QString, name);
  QFETCH(bool, singleFile);
  QFETCH(bool, labelMap);
  const QString path = this->Folder.filePath(fileName);
  // The file has to exist, because a path without a file gives no name, as
  // optionsWidgetNamesAndSeries() shows. Its content does not matter: the guesses use the name
  // alone.
  QVERIFY(writeText(path, "x"));
  qTarnelVolumesIOOptionsWidget widget;
  widget.setKSDLScene(scene());
  const int before = scene()->GetNumberOfNodes();
  // All guesses are made by this call. The node counts around it show that choosing a file loads
  // nothing and leaves nothing in the scene.
  widget.setFileName(path);
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  QCOMPARE(widget.findChild<QLineEdit*>("NameLineEdit")->text(), name);
  // A list even for one file, since the widget can be given several; the text field and the
  // property must agree.
  QCOMPARE(widget.properties().value("name").toStringList(), QStringList() << name);
  QCOMPARE(widget.properties().value("singleFile").toBool(), singleFile);
  QCOMPARE(widget.properties().value("labelmap").toBool(), labelMap);
  // The colour table follows the label map guess: a change of that box brings the matching default
  // table.
  QCOMPARE(widget.properties().value("colorNodeID").toString(),
    QString(labelMap ? vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()
                     : vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::optionsWidgetNamesAndSeries()
{
  qTarnelVolumesIOOptionsWidget widget;
  // A new widget: the defaults, no name.
  QCOMPARE(widget.properties().value("singleFile").toBool(), true);
  QCOMPARE(widget.properties().value("show").toBool(), true);
  QCOMPARE(widget.properties().value("labelmap").toBool(), false);
  QCOMPARE(widget.properties().value("center").toBool(), false);
  QCOMPARE(widget.properties().value("discardOrientation").toBool(), false);
  // A reader that finds no name property chooses the name from the file. An empty entry could be
  // taken for a wish, so the property is left out altogether.
  QVERIFY(!widget.properties().contains("name"));

  widget.setKSDLScene(scene());
  const QString a = this->Folder.filePath("a.nrrd");
  const QString b = this->Folder.filePath("b.nrrd");
  QVERIFY(writeText(a, "x") && writeText(b, "x"));
  // Two existing files and one path that does not exist but contains the word "label" between
  // start and underscore.
  widget.setFileNames(QStringList() << a << b << this->Folder.filePath("label_dir_missing"));
  QLineEdit* name = widget.findChild<QLineEdit*>("NameLineEdit");
  // One field for all the names, joined by a semicolon and a space; the third path adds nothing.
  QCOMPARE(name->text(), QString("a; b"));
  QCOMPARE(widget.properties().value("name").toStringList(), QStringList() << "a"
                                                                           << "b");
  // A missing path names nothing but a label word in it still counts.
  QCOMPARE(widget.properties().value("labelmap").toBool(), true);
  name->setText("x ; ;y");
  // The text is split at the semicolons and trimmed. The empty part in the middle is kept, because
  // names belong to files by position: dropping it would give "y" to the second file.
  QCOMPARE(widget.properties().value("name").toStringList(), QStringList() << "x"
                                                                           << ""
                                                                           << "y");
  name->clear();
  // Clearing the field returns to the state of a new widget: no name property at all, not a list
  // with an empty name.
  QVERIFY(!widget.properties().contains("name"));

  // The series detection's answer shows.
  qTarnelIO::IOProperties series;
  series["singleFile"] = false;
  // What examineFileInfoList() puts into its properties arrives here, and the check box as well as
  // the resulting property follow.
  widget.updateGUI(series);
  QVERIFY(!widget.findChild<QCheckBox*>("SingleFileCheckBox")->isChecked());
  QCOMPARE(widget.properties().value("singleFile").toBool(), false);
  // Properties without the key say nothing about the series, so the box keeps its state and does
  // not jump back to the default.
  widget.updateGUI(qTarnelIO::IOProperties());
  QVERIFY(!widget.findChild<QCheckBox*>("SingleFileCheckBox")->isChecked());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::displayWidgetsEditTheDisplayNode()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  const QString file = ExampleData + "BrainProtonDensitySliceBorder20.nhdr";
  vtkKSDLVolumeNode* volume = logic->AddArchetypeVolume(file.toUtf8().constData(), "brain");
  // The same file once more as a label map, so the two volumes differ in kind only and the widget
  // has to choose the panel by class.
  vtkKSDLVolumeNode* labels =
    logic->AddArchetypeVolume(file.toUtf8().constData(), "brain-label", vtkTarnelVolumesLogic::LabelMap);
  QVERIFY(volume && labels);
  // Fetched before any widget exists; all the changes made through the panels are read from this
  // node.
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());

  qTarnelVolumeDisplayWidget widget;
  widget.show();
  // Nothing chosen yet, so no panel is on top. The same state is expected again at the end for a
  // node that is no volume.
  QVERIFY(!widget.currentWidget());
  widget.setKSDLVolumeNode(labels);
  // The cast is the test: it gives null if the stack shows a panel of another kind.
  qTarnelLabelMapVolumeDisplayWidget* labelPanel =
    qobject_cast<qTarnelLabelMapVolumeDisplayWidget*>(widget.currentWidget());
  QVERIFY(labelPanel);
  // The stack hands its scene to the panel it shows; the panel was never given one directly.
  QVERIFY(labelPanel->ksdlScene() == scene());
  vtkKSDLLabelMapVolumeDisplayNode* labelDisplay =
    vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(labels->GetDisplayNode());
  // First from the node to the panel, then with 7 from the panel's spin box to the node: both
  // directions need their own connection.
  labelDisplay->SetSliceIntersectionThickness(5);
  QCOMPARE(labelPanel->sliceIntersectionThickness(), 5);
  labelPanel->findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox")->setValue(7);
  QCOMPARE(labelDisplay->GetSliceIntersectionThickness(), 7);

  // A scalar volume: the label panel is reset and hidden.
  widget.setKSDLVolumeNode(volume);
  qTarnelScalarVolumeDisplayWidget* scalarPanel =
    qobject_cast<qTarnelScalarVolumeDisplayWidget*>(widget.currentWidget());
  QVERIFY(scalarPanel);
  // The old panel is hidden and also loses its volume and its scene. A hidden panel that kept
  // observing would go on updating, and could write to a node nobody sees it edit.
  QVERIFY(!labelPanel->isVisible());
  QVERIFY(!labelPanel->volumeNode());
  QVERIFY(!labelPanel->ksdlScene());
  QVERIFY(scalarPanel->volumeDisplayNode() == display);
  labelDisplay->SetSliceIntersectionThickness(2);
  // The node has 2 now, but the released panel still shows the 7 from before: the observation
  // really ended.
  QCOMPARE(labelPanel->sliceIntersectionThickness(), 7);

  // Window/level, threshold and colour table written from the widget change
  // the pixels of a slice view showing the volume.
  vtkNew<vtkKSDLSliceLogic> sliceLogic;
  // A slice logic without any window is enough to compute pixels. Giving it a name and the volume
  // as background makes it draw the volume.
  sliceLogic->SetKSDLScene(scene());
  sliceLogic->SetName("VolumesTest");
  sliceLogic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // Places the slice over the volume in a 64 by 64 view, so the centre pixel shows a voxel and not
  // the empty surroundings.
  sliceLogic->FitSliceToBackground(64, 64);
  qKSDLWindowLevelWidget* windowLevel = scalarPanel->findChild<qKSDLWindowLevelWidget*>("KSDLWindowLevelWidget");
  QVERIFY(windowLevel);
  // Manual first, because the automatic mode derives window and level from the data and would not
  // leave the values set next alone.
  windowLevel->setAutoWindowLevel(qKSDLWindowLevelWidget::Manual);
  // Window 4000 around level 2000 spreads 0 to 4000 over the greys: a voxel of 100 becomes 255 x
  // 100 / 4000, about 6.
  windowLevel->setWindowLevel(4000, 2000);
  QCOMPARE(display->GetWindow(), 4000.0);
  QCOMPARE(display->GetLevel(), 2000.0);
  const QList<int> wide = centrePixel(sliceLogic);
  QCOMPARE(wide.size(), 4);
  // Now the greys span 0 to 20 only, so the same voxel of 100 is full white. The pixel must get
  // brighter without any call to redraw.
  windowLevel->setWindowLevel(20, 10);
  QCOMPARE(display->GetWindow(), 20.0);
  const QList<int> narrow = centrePixel(sliceLogic);
  // Compared with each other rather than with fixed numbers, so the check does not depend on the
  // voxel at the centre.
  QVERIFY2(narrow[0] > wide[0], qPrintable(QString("%1 %2").arg(narrow[0]).arg(wide[0])));
  QCOMPARE(narrow[3], 255);
  // A threshold that leaves the voxel out makes it transparent.
  qKSDLVolumeThresholdWidget* threshold =
    scalarPanel->findChild<qKSDLVolumeThresholdWidget*>("KSDLVolumeThresholdWidget");
  QVERIFY(threshold);
  threshold->setAutoThreshold(qKSDLVolumeThresholdWidget::Manual);
  // The range lies entirely below zero and the voxel outside it, so the pixel becomes transparent
  // while its grey no longer matters.
  threshold->setThreshold(-100, -50);
  QVERIFY(display->GetApplyThreshold());
  QCOMPARE(centrePixel(sliceLogic)[3], 0);
  threshold->setAutoThreshold(qKSDLVolumeThresholdWidget::Off);
  // Switching off removes the effect of the range; the range need not be undone for the pixel to
  // return.
  QVERIFY(!display->GetApplyThreshold());
  QCOMPARE(centrePixel(sliceLogic)[3], 255);

  QCheckBox* interpolate = scalarPanel->findChild<QCheckBox*>("InterpolateCheckbox");
  // Switched relative to its present state, so the check works whichever default the box has; the
  // change through the node follows in the other direction.
  interpolate->setChecked(!interpolate->isChecked());
  QCOMPARE(display->GetInterpolate() != 0, interpolate->isChecked());
  display->SetInterpolate(!display->GetInterpolate());
  QCOMPARE(display->GetInterpolate() != 0, interpolate->isChecked());

  // The colour table chosen in the selector becomes the display's: grey
  // pixels turn into colours.
  qKSDLColorTableComboBox* colors = scalarPanel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  QVERIFY(colors);
  // A middle window again: at 20/10 the voxel is saturated, and a change of table is easier to
  // judge from a pixel that is neither black nor white.
  windowLevel->setWindowLevel(400, 200);
  const QList<int> grey = centrePixel(sliceLogic);
  // Equal red and green show that the pixel is grey before the table is changed.
  QCOMPARE(grey[0], grey[1]);
  // Goes through the selector, as a user would. The following lines check the node and then the
  // pixel; the way back at the end starts from the node.
  colors->setCurrentNodeID(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID());
  QCOMPARE(QString(display->GetColorNodeID()), QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
  const QList<int> coloured = centrePixel(sliceLogic);
  QVERIFY2(coloured != grey, qPrintable(QString("%1,%2,%3").arg(coloured[0]).arg(coloured[1]).arg(coloured[2])));
  display->SetAndObserveColorNodeID(vtkKSDLColorLogic::GetDefaultVolumeColorNodeID());
  QCOMPARE(colors->currentNodeID(), QString(vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()));

  // Another node kind hides every panel.
  vtkNew<vtkKSDLModelNode> model;
  scene()->AddNode(model);
  // The parameter takes any node. A model is no volume, so the stack treats it like no node at all
  // and releases the panel shown last.
  widget.setKSDLVolumeNode(model);
  QVERIFY(!widget.currentWidget());
  QVERIFY(!scalarPanel->isVisible());
  QVERIFY(!scalarPanel->volumeNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::diffusionWeightedDisplayChoosesTheComponent()
{
  // A diffusion-weighted NRRD file of 5 gradient images of 4 x 3 x 2 voxels.
  const QString file = this->Folder.filePath("dwi.nhdr");
  const QString raw = this->Folder.filePath("dwi.raw");
  // The first of the four sizes is the number of images, 5, and each of them has a gradient line.
  // The data are in a file of their own, which the last line names.
  QByteArray header("NRRD0005\ntype: short\ndimension: 4\nspace: right-anterior-superior\nsizes: 5 4 3 2\n"
                    "space directions: none (1,0,0) (0,1,0) (0,0,1)\nkinds: list domain domain domain\n"
                    "endian: little\nencoding: raw\nspace origin: (0,0,0)\nmeasurement frame: (1,0,0) (0,1,0) (0,0,1)\n"
                    "modality:=DWMRI\nDWMRI_b-value:=1000\n"
                    "DWMRI_gradient_0000:=0 0 0\nDWMRI_gradient_0001:=1 0 0\nDWMRI_gradient_0002:=0 1 0\n"
                    "DWMRI_gradient_0003:=0 0 1\nDWMRI_gradient_0004:=0.7071 0.7071 0\ndata file: dwi.raw\n\n");
  QVERIFY(writeText(file, header));
  QByteArray voxels;
  // 120 values of 2 bytes, 240 bytes. The images vary fastest: voxel 0 holds 0 to 4, voxel 1 holds
  // 5 to 9.
  for (int i = 0; i < 5 * 4 * 3 * 2; ++i)
  {
    const qint16 value = static_cast<qint16>(i);
    // Appends the bytes as they lie in memory. The header says "endian: little", so the two agree
    // on a little-endian machine.
    voxels.append(reinterpret_cast<const char*>(&value), 2);
  }
  QVERIFY(writeText(raw, voxels));
  // Checks by the way that the detached header form with its keys also reaches the high confidence
  // of a diffusion-weighted file.
  qTarnelVolumesReader reader;
  QCOMPARE(reader.canLoadFileConfidence(file), 0.7);
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // The cast gives null for any other class, so the next line checks that the header led to the
  // right kind of node.
  vtkKSDLDiffusionWeightedVolumeNode* dwi =
    vtkKSDLDiffusionWeightedVolumeNode::SafeDownCast(logic->AddArchetypeVolume(file.toUtf8().constData(), "dwi"));
  QVERIFY(dwi);
  vtkKSDLDiffusionWeightedVolumeDisplayNode* display =
    vtkKSDLDiffusionWeightedVolumeDisplayNode::SafeDownCast(dwi->GetVolumeDisplayNode());
  QVERIFY(display);

  qTarnelVolumeDisplayWidget stack;
  stack.setKSDLVolumeNode(dwi);
  qTarnelDiffusionWeightedVolumeDisplayWidget* widget =
    qobject_cast<qTarnelDiffusionWeightedVolumeDisplayWidget*>(stack.currentWidget());
  QVERIFY(widget);
  QVERIFY(widget->isEnabled());
  QSlider* slider = widget->findChild<QSlider*>("DWIComponentSlider");
  QSpinBox* spinBox = widget->findChild<QSpinBox*>("DWIComponentSpinBox");
  QVERIFY(slider && spinBox);
  // Components count from 0, so 5 images give a maximum of 4, in the slider and in the spin box
  // alike.
  QCOMPARE(slider->maximum(), 4);
  QCOMPARE(spinBox->maximum(), 4);
  // Slider, spin box and node have to hold the same number. Each of the three is changed once
  // below and the others are read, so a connection that is absent or runs in a circle shows.
  slider->setValue(3);
  QCOMPARE(spinBox->value(), 3);
  QCOMPARE(display->GetDiffusionComponent(), 3);
  spinBox->setValue(1);
  QCOMPARE(slider->value(), 1);
  QCOMPARE(display->GetDiffusionComponent(), 1);
  // A change made elsewhere, in another view or by a script, has to move the controls too.
  display->SetDiffusionComponent(2);
  QCOMPARE(slider->value(), 2);
  // The embedded scalar panel edits the same volume.
  qTarnelScalarVolumeDisplayWidget* scalar =
    widget->findChild<qTarnelScalarVolumeDisplayWidget*>("ScalarVolumeDisplayWidget");
  QVERIFY(scalar);
  // The panel inside the panel needs the same volume passed on; otherwise window and level would
  // be edited on nothing, or on an earlier volume.
  QVERIFY(scalar->volumeNode() == dwi);
  // The cast gives the null a pointer type for the call. Both levels are released: the outer panel
  // is disabled and the embedded one has no volume.
  stack.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!widget->isEnabled());
  QVERIFY(!scalar->volumeNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::presetButtonsSetWindowLevel()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // Published before the widget is made, because the widget builds its preset buttons from the
  // logic it finds under this name at construction.
  appLogic()->SetModuleLogic("Volumes", logic);
  vtkKSDLVolumeNode* volume =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensitySliceBorder20.nhdr").toUtf8().constData(), "ct");
  QVERIFY(volume);
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  qTarnelScalarVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLVolumeNode(volume);
  // The buttons carry the preset's ID as object name, which also serves as the link from a click
  // to the preset.
  QToolButton* bone = widget.findChild<QToolButton*>("CT-bone");
  QVERIFY(bone);
  // The tooltip begins with the ID on a line of its own; a description may follow.
  QVERIFY(bone->toolTip().startsWith("CT-bone\n"));
  // Every preset has its icon among the widget library's resources.
  QVERIFY(!bone->icon().isNull());
  QCOMPARE(bone->iconSize(), QSize(45, 45));
  for (const std::string& id : logic->GetVolumeDisplayPresetIDs())
  {
    // The icon is a path into the resources compiled into the widget library. A preset added to
    // the logic without its picture would be noticed here.
    const QString path = QString::fromStdString(logic->GetVolumeDisplayPreset(id).icon);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // ... and its colour table among the scene's default tables.
    const std::string color = logic->GetVolumeDisplayPreset(id).colorNodeID;
    // A preset refers to its colour table by node ID. If the scene lacks that node, applying the
    // preset could not set the colours.
    QVERIFY2(scene()->GetNodeByID(color.c_str()), color.c_str());
  }
  // Chosen by ID instead of by a button. The two checks read the result from the display node and
  // then from the logic, which recognises the preset by the node's state.
  widget.setPreset("PET");
  QCOMPARE(QString(display->GetColorNodeID()), QString("vtkKSDLColorTableNodeFileViridis.txt"));
  QCOMPARE(QString::fromStdString(logic->GetAppliedVolumeDisplayPresetId(display)), QString("PET"));
  bone->click();
  // Bone: window 1000 at level 400, so the greys run from -100 to 900. The automatic mode must be
  // off afterwards, or it would override both numbers.
  QCOMPARE(display->GetWindow(), 1000.0);
  QCOMPARE(display->GetLevel(), 400.0);
  QCOMPARE(display->GetAutoWindowLevel(), 0);
  widget.setPreset("CT-lung");
  // Lung: window 1400 at level -500, thus -1200 to 200. Applying one preset over another leaves
  // nothing of the first.
  QCOMPARE(display->GetWindow(), 1400.0);
  QCOMPARE(display->GetLevel(), -500.0);
  // An unknown preset changes nothing.
  widget.setPreset("no such preset");
  QCOMPARE(display->GetWindow(), 1400.0);
  // Withdrawn here, before the local logic is destroyed at the end of the function. The widgets
  // made from now on find no volumes logic.
  appLogic()->SetModuleLogic("Volumes", nullptr);
  qTarnelScalarVolumeDisplayWidget withoutLogic;
  QWidget* presets = withoutLogic.findChild<QWidget*>("PresetsGroupBox");
  QVERIFY(presets);
  // Without the logic the group of presets exists but is empty, and the widget works on without
  // it.
  QVERIFY(presets->findChildren<QToolButton*>().isEmpty());
  // The earlier widget keeps the buttons it has built; they are not rebuilt when the logic goes.
  QCOMPARE(widget.findChild<QWidget*>("PresetsGroupBox")->findChildren<QToolButton*>().size(), 7);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::scalarDisplayInvertsAndMapsTheWindow()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  const QString file = ExampleData + "BrainProtonDensitySliceBorder20.nhdr";
  vtkKSDLVolumeNode* volume = logic->AddArchetypeVolume(file.toUtf8().constData(), "brain");
  QVERIFY(volume);
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  QVERIFY(display);
  qTarnelScalarVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLVolumeNode(volume);
  // Draws the volume without a window, so the effect of the two settings can be read from one
  // pixel.
  vtkNew<vtkKSDLSliceLogic> sliceLogic;
  sliceLogic->SetKSDLScene(scene());
  sliceLogic->SetName("InvertTest");
  sliceLogic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  sliceLogic->FitSliceToBackground(64, 64);
  // Automatic mode off first, so that the range set below stays in force while the settings
  // change.
  display->SetAutoWindowLevel(0);
  double range[2];
  display->GetDisplayScalarRange(range);
  // The window spans exactly the displayed values: the smallest is black and the largest white.
  // Most voxels then get a grey in between, which the comparisons below need.
  display->SetWindowLevelMinMax(range[0], range[1]);
  const QList<int> plain = centrePixel(sliceLogic);
  QCOMPARE(plain.size(), 4);

  // Invert: the grey of the voxel becomes its complement.
  QCheckBox* invert = widget.findChild<QCheckBox*>("InvertDisplayScalarRangeCheckbox");
  QVERIFY(invert);
  // Set through the check box and read from the node, then from the pixel; later the node is
  // changed and the box is read.
  invert->setChecked(true);
  QCOMPARE(display->GetInvertDisplayScalarRange(), 1);
  const QList<int> inverted = centrePixel(sliceLogic);
  // Complement means that both greys add up to 255: 100 becomes 155. Rounding in each of the two
  // computations may shift the sum, hence the tolerance of 2.
  QVERIFY2(qAbs(inverted[0] + plain[0] - 255) <= 2, qPrintable(QString("%1 %2").arg(inverted[0]).arg(plain[0])));
  // Opacity is not inverted with the colours.
  QCOMPARE(inverted[3], 255);
  display->SetInvertDisplayScalarRange(0);
  QVERIFY(!invert->isChecked());
  QCOMPARE(centrePixel(sliceLogic)[0], plain[0]);

  // Logarithmic mapping brightens the lower part of the window, inverse
  // logarithmic darkens it; the node's change shows in the combo box.
  QComboBox* mapping = widget.findChild<QComboBox*>("ScalarMappingComboBox");
  QVERIFY(mapping);
  // Three entries whose positions equal the method codes of the node: 0 linear, 1 logarithmic, 2
  // inverse logarithmic. The test uses one for the other.
  QCOMPARE(mapping->count(), 3);
  QCOMPARE(mapping->itemText(2), QString("Inverse logarithmic"));
  // A condition for what follows: the curves meet the linear one at black and white, so only a
  // pixel clearly between the two can become brighter and darker.
  QVERIFY(plain[0] > 5 && plain[0] < 250);
  mapping->setCurrentIndex(1);
  QCOMPARE(display->GetWindowMappingMethod(), 1);
  QCOMPARE(widget.scalarMappingMethod(), 1);
  // Compared with the linear pixel measured at the start, as is the inverse one below; the two
  // curves lie on opposite sides of the straight line.
  QVERIFY(centrePixel(sliceLogic)[0] > plain[0]);
  display->SetWindowMappingMethod(vtkKSDLScalarVolumeDisplayNode::WindowMappingInverseLogarithmic);
  QCOMPARE(mapping->currentIndex(), 2);
  QVERIFY(centrePixel(sliceLogic)[0] < plain[0]);
  // An unknown method is refused.
  display->SetWindowMappingMethod(7);
  // The method set before, 2, is still there: a refused value does not fall back to linear.
  QCOMPARE(display->GetWindowMappingMethod(), 2);

  // Both settings travel with copies of the node.
  vtkNew<vtkKSDLScalarVolumeDisplayNode> copy;
  // Set to the value that is not the default. A copy that forgets the setting would otherwise
  // agree by accident.
  display->SetInvertDisplayScalarRange(1);
  // The copy is a node outside any scene; it takes the content only.
  copy->CopyContent(display, true);
  QCOMPARE(copy->GetInvertDisplayScalarRange(), 1);
  QCOMPARE(copy->GetWindowMappingMethod(), 2);
  // and with the scene file.
  std::ostringstream xml;
  // Writes the attributes of the node into the stream, without a scene file around them; the
  // attribute names are part of the file format.
  display->WriteXML(xml, 0);
  QVERIFY(QString::fromStdString(xml.str()).contains("windowMappingMethod=\"2\""));
  QVERIFY(QString::fromStdString(xml.str()).contains("invertDisplayScalarRange=\"1\""));
  vtkNew<vtkKSDLScalarVolumeDisplayNode> read;
  // Names and values alternate, and a null ends the list. The method is 1 here and not 2, so
  // reading is tested with another value than writing.
  const char* atts[] = { "windowMappingMethod", "1", "invertDisplayScalarRange", "1", nullptr };
  read->ReadXMLAttributes(atts);
  QCOMPARE(read->GetWindowMappingMethod(), 1);
  QCOMPARE(read->GetInvertDisplayScalarRange(), 1);

  // Without a node the controls write nothing.
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  // After the null the widget has no node. Its setters are then called directly, past the disabled
  // controls, and must not reach the node edited before.
  QVERIFY(!widget.isEnabled());
  widget.setInvert(false);
  widget.setScalarMappingMethod(0);
  // Still 1 and 2, the values from before the node was released.
  QCOMPARE(display->GetInvertDisplayScalarRange(), 1);
  QCOMPARE(display->GetWindowMappingMethod(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::histogramBins_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<int>("bins");
  QTest::addColumn<QString>("centre");
  // 0 to 255 are 256 different integers, and each gets a bin of its own.
  QTest::newRow("unsigned char 0-255") << int(VTK_UNSIGNED_CHAR) << 0. << 255. << 256 << "127.5";
  // Floating-point values have no natural bin width, so the number is fixed at 1000.
  QTest::newRow("float") << int(VTK_FLOAT) << 0. << 10. << 1000 << "5";
  // 5001 possible integers would need as many bins; 1000 is the upper limit, as for floating-point
  // numbers.
  QTest::newRow("int 0-5000") << int(VTK_INT) << 0. << 5000. << 1000 << "2500";
  // One single value: 7 - 7 + 1 = 1 bin. A width computed from the range would be zero here, so
  // the case needs care.
  QTest::newRow("constant int") << int(VTK_INT) << 7. << 7. << 1 << "7";
  // 4096 possible values are again limited to 1000 bins. The centre (-1024 + 3071) / 2 = 1023.5 is
  // shown although no short can hold it.
  QTest::newRow("CT short") << int(VTK_SHORT) << -1024. << 3071. << 1000 << "1023.5";
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::histogramBins()
{
  QFETCH(int, type);
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(int, bins);
  QFETCH(QString, centre);
  // CreateDataArray() returns an object that the caller owns. Take() adopts that reference; an
  // ordinary assignment would add a second one and leak the array.
  vtkSmartPointer<vtkDataArray> values = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(type));
  const int count = 101;
  values->SetNumberOfTuples(count);
  for (int i = 0; i < count; ++i)
  {
    // Spreads 101 values evenly: i = 0 gives the minimum, i = 50 the middle and i = 100 the
    // maximum. For integer types the array cuts off the fraction, but both ends are hit exactly.
    values->SetTuple1(i, minimum + (maximum - minimum) * i / (count - 1));
  }
  vtkKSDLScalarVolumeNode* volume = addVolumeWithScalars(values, "histogram");
  qTarnelScalarVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLVolumeNode(volume);
  widget.show();
  // The histogram is computed for a visible widget only, so the test has to wait until the window
  // is really on the screen.
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  ctkCollapsibleGroupBox* section = widget.findChild<ctkCollapsibleGroupBox*>("HistogramGroupBox");
  QVERIFY(section);
  // Opening the section triggers the computation; it starts collapsed.
  section->setCollapsed(false);
  QCOMPARE(widget.histogram()->count(), bins);
  // Every voxel is counted once.
  int total = 0;
  for (int i = 0; i < widget.histogram()->count(); ++i)
  {
    // Adds up the bins. 101 in total means that no value fell between two bins and that the
    // maximum is in the last bin instead of beyond it.
    total += widget.histogram()->controlPoint(i).value().toInt();
  }
  QCOMPARE(total, count);
  // The labels use at most five significant digits, so the expected text is formed with the same
  // setting.
  QCOMPARE(widget.findChild<QLabel*>("MinValueLabel")->text(), QString::number(minimum, 'g', 5));
  QCOMPARE(widget.findChild<QLabel*>("CenterValueLabel")->text(), centre);
  QCOMPARE(widget.findChild<QLabel*>("MaxValueLabel")->text(), QString::number(maximum, 'g', 5));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::histogramBinsOnlyWhenShownAndExpanded()
{
  vtkNew<vtkUnsignedCharArray> values;
  values->SetNumberOfTuples(256);
  for (int i = 0; i < 256; ++i)
  {
    values->SetValue(i, static_cast<unsigned char>(i));
  }
  vtkKSDLScalarVolumeNode* volume = addVolumeWithScalars(values, "lazy");
  qTarnelScalarVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  // The histogram sends changed() each time it is built, so the number of signals is the number of
  // passes over the voxels. The spy is set up before the widget is shown so that none is missed.
  QSignalSpy builds(widget.histogram(), SIGNAL(changed()));
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  ctkCollapsibleGroupBox* section = widget.findChild<ctkCollapsibleGroupBox*>("HistogramGroupBox");
  QVERIFY(section && section->collapsed());
  widget.setKSDLVolumeNode(volume);
  // Choosing a volume alone costs nothing while the section is closed; large volumes would
  // otherwise delay every change of selection.
  QCOMPARE(builds.count(), 0);
  // The coloured background behind the bars is put off in the same way.
  QCOMPARE(widget.histogramBackground()->GetSize(), 0);
  section->setCollapsed(false);
  QCOMPARE(builds.count(), 1);
  QVERIFY(widget.histogramBackground()->GetSize() > 0);
  // Collapsing and expanding again without a change of the data: no binning.
  section->setCollapsed(true);
  section->setCollapsed(false);
  // The widget remembers what it was built from, and an unchanged image is not counted again.
  QCOMPARE(builds.count(), 1);
  // A change of the data (or of the display node) bins again once.
  values->SetValue(0, 255);
  // SetValue() does not advance the modification time of a VTK array; without this call the change
  // would go unnoticed.
  values->Modified();
  volume->GetVolumeDisplayNode()->Modified();
  // Two nodes were touched but one build is expected, not one for each.
  QCOMPARE(builds.count(), 2);
  // A hidden widget does not bin.
  widget.hide();
  // Changed while hidden: the data are newer than the histogram now, which is settled only when
  // the widget appears again.
  values->Modified();
  volume->GetVolumeDisplayNode()->Modified();
  QCOMPARE(builds.count(), 2);
  widget.show();
  // Showing the widget makes up for the change, once.
  QCOMPARE(builds.count(), 3);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::histogramBackgroundFollowsWindowLevelAndThreshold()
{
  vtkNew<vtkShortArray> values;
  // Two voxels suffice: they set the limits of the data to -1024 and 3071, and the histogram's
  // background is drawn between these.
  values->SetNumberOfTuples(2);
  values->SetValue(0, -1024);
  values->SetValue(1, 3071);
  vtkKSDLScalarVolumeNode* volume = addVolumeWithScalars(values, "ct");
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  QVERIFY(display);
  display->SetAndObserveColorNodeID(vtkKSDLColorLogic::GetDefaultVolumeColorNodeID());
  // Off before the window is set, since the automatic mode would replace it by one taken from the
  // data.
  display->SetAutoWindowLevel(0);
  // Lower and upper end, which is a window of 400 at level 40.
  display->SetWindowLevelMinMax(-160, 240);
  qTarnelScalarVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLVolumeNode(volume);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  widget.findChild<ctkCollapsibleGroupBox*>("HistogramGroupBox")->setCollapsed(false);
  vtkColorTransferFunction* background = widget.histogramBackground();

  // Lookup colour of 0 up to -160, 50 ramp points up to 240, colour of 255
  // up to 3071.
  QCOMPARE(background->GetSize(), 2 + 50 + 2);
  double node[6];
  background->GetNodeValue(1, node);
  // End of the flat lower part. The ramp begins at nearly the same position with point 2; the
  // small distance keeps the two points apart, hence the tolerance for it.
  QCOMPARE(node[0], -160.);
  QCOMPARE(pointColor(background, 0), QList<double>() << 0. << 0. << 0.);
  background->GetNodeValue(2, node);
  QVERIFY(qAbs(node[0] - (-160.)) < 0.1);
  // The last of the 50 ramp points, the upper end of the window.
  background->GetNodeValue(51, node);
  QVERIFY(qAbs(node[0] - 240.) < 0.1);
  background->GetNodeValue(53, node);
  // The background ends at the largest voxel value, far beyond the window.
  QCOMPARE(node[0], 3071.);
  QCOMPARE(pointColor(background, 53), QList<double>() << 1. << 1. << 1.);
  // Linear ramp: point i = 24 is grey 24/49.
  QVERIFY(qAbs(pointColor(background, 2 + 24)[0] - 24. / 49.) < 0.01);

  // Logarithmic and inverse logarithmic ramps.
  widget.findChild<QComboBox*>("ScalarMappingComboBox")->setCurrentIndex(1);
  // Same position on the ramp, t = 24/49 = 0.49, where the linear grey was 0.49. The expected
  // 0.733 agrees with log10(1 + 9 t) = log10(5.408).
  QVERIFY(qAbs(pointColor(background, 2 + 24)[0] - 0.733) < 0.01);
  // The ends stay black and white; the mapping bends the ramp between them.
  QVERIFY(qAbs(pointColor(background, 2)[0]) < 0.01);
  QVERIFY(qAbs(pointColor(background, 51)[0] - 1.) < 0.01);
  widget.findChild<QComboBox*>("ScalarMappingComboBox")->setCurrentIndex(2);
  // The mirrored curve: 1 - log10(1 + 9 (1 - t)) = 1 - log10(5.592) = 0.252 for the same t.
  QVERIFY(qAbs(pointColor(background, 2 + 24)[0] - 0.252) < 0.01);
  // Back to linear, because the threshold checks below calculate with the straight ramp.
  widget.findChild<QComboBox*>("ScalarMappingComboBox")->setCurrentIndex(0);

  // Threshold 0..1000: dark grey below 0 and above 1000, ramp clipped to 0..240.
  display->SetThreshold(0, 1000);
  // The limits alone have no effect; this switch applies them.
  display->SetApplyThreshold(1);
  QCOMPARE(pointColor(background, 0), QList<double>() << 0.2 << 0.2 << 0.2);
  background->GetNodeValue(1, node);
  // The grey part ends at the lower threshold 0 and no longer at the start of the window.
  QCOMPARE(node[0], 0.);
  background->GetNodeValue(2, node);
  QVERIFY(qAbs(node[0]) < 0.1);
  // The ramp is cut, not squeezed: at 0 it has the grey it would have had in the full window, (0 +
  // 160) / 400 = 0.4.
  QVERIFY(qAbs(pointColor(background, 2)[0] - 160. / 400.) < 0.01);
  // The number of points differs from the earlier 54 now, so the upper end is addressed from the
  // back.
  const int size = background->GetSize();
  QCOMPARE(pointColor(background, size - 1), QList<double>() << 0.2 << 0.2 << 0.2);
  background->GetNodeValue(size - 2, node);
  // The grey part above begins at the upper threshold, 1000; between 240 and 1000 the colour is
  // that of the top of the window.
  QVERIFY(qAbs(node[0] - 1000.) < 0.1);

  // Direct colour mapping: the ramp is two grey points.
  display->SetApplyThreshold(0);
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseDirectMapping);
  // Six points in place of 54: the flat parts keep their two points each and the ramp shrinks to
  // two.
  QCOMPARE(background->GetSize(), 2 + 2 + 2);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorDisplayMakesAndFollowsSliceGlyphs()
{
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  // The default display node brings no glyphs; they are made by the widget when it first shows the
  // volume.
  QVERIFY(display->GetSliceGlyphDisplayNodes(volume).empty());

  qTarnelDiffusionTensorVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  QVERIFY(!widget.isEnabled());
  widget.setKSDLVolumeNode(volume);
  QVERIFY(widget.isEnabled());
  QVERIFY(widget.volumeDisplayNode() == display);
  // Showing the volume made the red, yellow and green glyph nodes, hidden.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> slices = widget.sliceDisplayNodes();
  // One node for each of the three standard slice views, in the order red, yellow, green. The
  // widget uses the position in this list to find a view's node.
  QCOMPARE(int(slices.size()), 3);
  QCOMPARE(QString(slices[1]->GetNthViewNodeID(0)), QString("vtkKSDLSliceNodeYellow"));
  // The glyph nodes are added to the same volume, yet the first display node, the one for the
  // voxels, must stay the volume's main one.
  QVERIFY(volume->GetVolumeDisplayNode() == display);
  qTarnelDTISliceDisplayWidget* glyphs = widget.findChild<qTarnelDTISliceDisplayWidget*>("DTISliceDisplayWidget");
  QVERIFY(glyphs);
  // The editor works on the red node; yellow and green receive its settings by copying.
  QVERIFY(glyphs->displayNode() == slices[0]);
  // The row with the visibility box is hidden in the editor, since the three slice boxes take over
  // that task.
  QVERIFY(glyphs->isVisibilityHidden());
  QCheckBox* red = widget.findChild<QCheckBox*>("RedSliceCheckBox");
  QCheckBox* yellow = widget.findChild<QCheckBox*>("YellowSliceCheckBox");
  QCheckBox* green = widget.findChild<QCheckBox*>("GreenSliceCheckBox");
  QVERIFY(!red->isChecked() && !yellow->isChecked() && !green->isChecked());
  // A second showing makes no more.
  const int nodeCount = scene()->GetNumberOfNodes();
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  widget.setKSDLVolumeNode(volume);
  // The second showing finds the nodes by their views and takes them again. Without that search
  // each selection of the volume would add three more.
  QCOMPARE(scene()->GetNumberOfNodes(), nodeCount);
  QCOMPARE(int(widget.sliceDisplayNodes().size()), 3);

  // The slice boxes switch each view's glyphs.
  green->setChecked(true);
  // Green alone is switched on: index 2 belongs to it, and yellow at index 1 stays off.
  QCOMPARE(slices[2]->GetVisibility(), 1);
  QCOMPARE(slices[1]->GetVisibility(), 0);
  yellow->setChecked(true);
  yellow->setChecked(false);
  // Switched on and off again, so that the way back is tested too; red was not touched by any of
  // it.
  QCOMPARE(slices[1]->GetVisibility(), 0);
  QCOMPARE(slices[0]->GetVisibility(), 0);
  // Visible red and green, hidden yellow: showing the volume ticks Red and Green.
  slices[0]->SetVisibility(1);
  // The volume is released and chosen anew, so the boxes must be filled from the nodes and not
  // from what they showed before.
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  widget.setKSDLVolumeNode(volume);
  QVERIFY(red->isChecked());
  QVERIFY(!yellow->isChecked());
  QVERIFY(green->isChecked());

  // Glyph opacity edited through the glyph editor reaches yellow and green;
  // a change of yellow is not copied back.
  glyphs->findChild<ctkSliderWidget*>("GlyphOpacitySliderWidget")->setValue(0.4);
  // Set on red through the editor and found on all three: the settings are copied to the other two
  // views.
  QCOMPARE(slices[0]->GetOpacity(), 0.4);
  QCOMPARE(slices[1]->GetOpacity(), 0.4);
  QCOMPARE(slices[2]->GetOpacity(), 0.4);
  slices[1]->SetOpacity(0.9);
  // Copying goes one way, from red to the others. A change of yellow stays there and does not come
  // back to the source.
  QCOMPARE(slices[0]->GetOpacity(), 0.4);
  // Changed on the node itself and not in the editor; the copying observes the node, so it makes
  // no difference.
  slices[0]->SetAutoScalarRange(0);
  slices[0]->SetScalarRange(0.1, 0.7);
  slices[0]->SetColorMode(vtkKSDLGlyphableVolumeSliceDisplayNode::ColorModeSolid);
  QCOMPARE(slices[2]->GetAutoScalarRange(), 0);
  QCOMPARE(slices[2]->GetScalarRange()[1], 0.7);
  QCOMPARE(slices[2]->GetColorMode(), int(vtkKSDLGlyphableVolumeSliceDisplayNode::ColorModeSolid));
  // Green was and is visible.
  QCOMPARE(slices[2]->GetVisibility(), 1);
  // Yellow stays hidden although red is visible: visibility is left out of the copying, as each
  // view has its own box.
  QCOMPARE(slices[1]->GetVisibility(), 0);

  // The scalar mode picks the invariant the volume shows.
  qKSDLScalarInvariantComboBox* mode = widget.findChild<qKSDLScalarInvariantComboBox*>("ScalarInvariantComboBox");
  QVERIFY(mode);
  // The box starts with the invariant of the node; the change below goes to the node and the next
  // one comes back from it.
  QCOMPARE(mode->scalarInvariant(), display->GetScalarInvariant());
  mode->setScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  QCOMPARE(display->GetScalarInvariant(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace));
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::MaxEigenvalue);
  QCOMPARE(mode->scalarInvariant(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::MaxEigenvalue));
  qTarnelScalarVolumeDisplayWidget* scalar =
    widget.findChild<qTarnelScalarVolumeDisplayWidget*>("ScalarVolumeDisplayWidget");
  // The embedded panel gets the tensor volume itself. Window and level then apply to the scalars
  // computed from the tensors.
  QVERIFY(scalar && scalar->volumeNode() == volume);
  // With a plain invariant the colours come from a table, so a table can be chosen.
  // tensorWidgetsOfferColorOrientation() checks the opposite case.
  QVERIFY(scalar->isColorTableComboBoxEnabled());

  // Null: disabled, nothing handed on; the old glyph nodes no longer sync.
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  QVERIFY(!scalar->volumeNode());
  // The glyph editor is released along with the panel, so that it no longer edits nodes of a
  // volume that is not shown.
  QVERIFY(!glyphs->displayNode());
  slices[0]->SetOpacity(0.2);
  // Green keeps the 0.4 copied earlier, although red has changed to 0.2: the copying stopped when
  // the volume was released.
  QCOMPARE(slices[2]->GetOpacity(), 0.4);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorDisplayShownByTheVolumeDisplayWidget()
{
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  qTarnelVolumeDisplayWidget widget;
  widget.show();
  widget.setKSDLVolumeNode(volume);
  // The stack has a panel of its own for tensors. The general scalar panel would also fit the
  // volume in part, so the exact panel class is checked.
  qTarnelDiffusionTensorVolumeDisplayWidget* panel =
    qobject_cast<qTarnelDiffusionTensorVolumeDisplayWidget*>(widget.currentWidget());
  QVERIFY(panel);
  QVERIFY(panel->isVisible());
  QVERIFY(panel->volumeNode() == volume);
  QVERIFY(panel->ksdlScene() == scene());
  // A null hides the panel and takes the volume from it, as for the other kinds in
  // displayWidgetsEditTheDisplayNode().
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!widget.currentWidget());
  QVERIFY(!panel->isVisible());
  QVERIFY(!panel->volumeNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::dtiSliceRangePrecision_data()
{
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<double>("step");
  // The step is one unit of the last decimal. The rows agree with a hundredth of the width,
  // rounded down to a power of ten and never above 1: width 1 gives 0.01.
  QTest::newRow("0..1") << 0. << 1. << 2 << 0.01;
  // A hundredth of this width would be 10; the step stays at 1, with no decimals.
  QTest::newRow("0..1000") << 0. << 1000. << 0 << 1.;
  // A hundredth is 0.005, rounded down to 0.001: three decimals.
  QTest::newRow("0..0.5") << 0. << 0.5 << 3 << 0.001;
  // The width counts and not the largest value: 2 gives 0.02 and so a step of 0.01.
  QTest::newRow("-1..1") << -1. << 1. << 2 << 0.01;
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::dtiSliceRangePrecision()
{
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(int, decimals);
  QFETCH(double, step);
  // The glyph scalars (trace) span minimum..maximum: glyphs colour by an
  // invariant without a known range.
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  vtkFloatArray* tensors = vtkFloatArray::SafeDownCast(volume->GetImageData()->GetPointData()->GetTensors());
  for (vtkIdType i = 0; i < 32; ++i)
  {
    // Voxel 1 alone has the smallest trace and all the others have the largest, so the range of
    // the glyph scalars is known in advance.
    const float trace = i == 1 ? float(minimum) : float(maximum);
    // Never zero (zero tensors get no glyph); the trace is the sum.
    const float t[9] = { trace + 1, 0, 0, 0, -1, 0, 0, 0, 0 };
    tensors->SetTypedTuple(i, t);
  }
  // The values were changed in place. Without this call the pipeline would go on with the result
  // for the old tensors.
  tensors->Modified();
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  // Makes the nodes directly, without the panel; the widget tested here only edits one of them.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> slices = display->AddSliceGlyphDisplayNodes(volume);
  QCOMPARE(int(slices.size()), 3);
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode* slice =
    vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(slices[0]);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = slice->GetDiffusionTensorDisplayPropertiesNode();
  QVERIFY(properties);
  // The trace has no fixed range, so the widget must take its bounds from the data.
  properties->SetColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  // A glyph at each voxel. With a wider spacing voxel 1 could be skipped and the minimum would not
  // appear.
  properties->SetGlyphSpacing(1);
  double range[2];
  QVERIFY(slice->GetOutputGlyphGeometry());
  slice->GetOutputGlyphGeometry()->GetScalarRange(range);
  // Checks the set-up before the widget: the glyphs really carry the two limits as scalars.
  QCOMPARE(range[0], minimum);
  QCOMPARE(range[1], maximum);

  qTarnelDTISliceDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLDTISliceDisplayNode(slice);
  ctkRangeWidget* rangeWidget = widget.findChild<ctkRangeWidget*>("GlyphScalarRangeWidget");
  QCOMPARE(rangeWidget->decimals(), decimals);
  // The step is a floating-point number calculated by the widget, so it is compared relative to
  // its size.
  QVERIFY(qAbs(rangeWidget->singleStep() - step) < step * 1e-6);
  QCOMPARE(rangeWidget->minimum(), minimum);
  QCOMPARE(rangeWidget->maximum(), maximum);

  // An invariant with a known range gives that range, whatever the data.
  properties->SetColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy);
  QCOMPARE(rangeWidget->minimum(), 0.);
  // From 0 to 1 in every row, also in the one where the traces go up to 1000.
  QCOMPARE(rangeWidget->maximum(), 1.);
  QCOMPARE(rangeWidget->decimals(), 2);
  // A manual range beyond the bounds is kept: showing the node does not
  // clamp it.
  slice->SetAutoScalarRange(0);
  // Both ends lie outside the bounds 0 to 1 that the control has at this moment.
  slice->SetScalarRange(-2., 5.);
  // The same node once more, which makes the widget fill its controls anew. A control that clamps
  // to its bounds while being filled would write 0 and 1 back into the node.
  widget.setKSDLDTISliceDisplayNode(slice);
  QCOMPARE(slice->GetScalarRange()[0], -2.);
  QCOMPARE(slice->GetScalarRange()[1], 5.);
  // The control has widened its bounds and shows the real value.
  QCOMPARE(rangeWidget->minimumValue(), -2.);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::dtiSliceEditsGlyphProperties()
{
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode* slice =
    vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(display->AddSliceGlyphDisplayNodes(volume)[0]);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = slice->GetDiffusionTensorDisplayPropertiesNode();
  QVERIFY(slice && properties);

  qTarnelDTISliceDisplayWidget widget;
  widget.setKSDLScene(scene());
  QVERIFY(!widget.isEnabled());
  // A node of another class, passed as a plain node pointer. The widget must not accept it and
  // stays without a node.
  widget.setKSDLDTISliceDisplayNode(static_cast<vtkKSDLNode*>(volume));
  QVERIFY(!widget.displayNode());
  widget.setKSDLDTISliceDisplayNode(static_cast<vtkKSDLNode*>(slice));
  QVERIFY(widget.isEnabled());
  // The properties node is found through the slice node; type, spacing and scale of the glyphs are
  // stored there, opacity and range on the slice node.
  QVERIFY(widget.displayPropertiesNode() == properties);

  // Glyph type Tubes shows the tube page; spacing 12.7 gives 12 and rebuilds
  // the glyph source.
  QComboBox* geometry = widget.findChild<QComboBox*>("GlyphGeometryComboBox");
  QStackedWidget* pages = widget.findChild<QStackedWidget*>("GlyphAdvancedPropertiesWidget");
  // The address is remembered as a mark: a rebuilt glyph source is a new object, an unchanged one
  // is still the same.
  vtkPolyData* source = properties->GetGlyphSource();
  geometry->setCurrentIndex(1);
  QCOMPARE(properties->GetGlyphGeometry(), int(vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes));
  QCOMPARE(pages->currentWidget()->objectName(), QString("TubePropertiesPage"));
  QVERIFY(properties->GetGlyphSource() != source);
  // The tube of a glyph is made of eight polygons with the default settings.
  QCOMPARE(properties->GetGlyphSource()->GetNumberOfPolys(), vtkIdType(8));
  source = properties->GetGlyphSource();
  widget.findChild<ctkSliderWidget*>("GlyphSpacingSliderWidget")->setValue(12.7);
  // The spacing is a whole number of voxels and the fraction is cut off, not rounded: 12.7 gives
  // 12.
  QCOMPARE(properties->GetGlyphSpacing(), 12);
  // For tubes a new spacing brings a new source, unlike for the ellipsoids below.
  QVERIFY(properties->GetGlyphSource() != source);
  // With ellipsoids the spacing changes without a new glyph source.
  geometry->setCurrentIndex(2);
  QCOMPARE(pages->currentWidget()->objectName(), QString("EllipsoidPropertiesPage"));
  source = properties->GetGlyphSource();
  widget.setGlyphSpacing(3.2);
  QCOMPARE(properties->GetGlyphSpacing(), 3);
  // Same object as before the change, so the costlier ellipsoid was not built again for nothing.
  QVERIFY(properties->GetGlyphSource() == source);

  // "Minor" in either eigenvector box sets eigenvector 2; the other box follows.
  widget.findChild<QComboBox*>("TubeEigenVectorComboBox")->setCurrentIndex(2);
  QCOMPARE(properties->GetGlyphEigenvector(), 2);
  // The pages for lines and tubes each have a box, but there is one property behind both. If they
  // did not follow each other, changing the page would show an outdated choice.
  QCOMPARE(widget.findChild<QComboBox*>("LineEigenVectorComboBox")->currentIndex(), 2);
  properties->SetGlyphEigenvector(1);
  QCOMPARE(widget.findChild<QComboBox*>("TubeEigenVectorComboBox")->currentIndex(), 1);

  // Scale factor (the slider does not track: values arrive when released).
  widget.setGlyphScaleFactor(25.);
  // Set through the slot of the widget, because the slider passes its value on only at release.
  QCOMPARE(properties->GetGlyphScaleFactor(), 25.);
  QCOMPARE(widget.findChild<ctkSliderWidget*>("GlyphScaleSliderWidget")->value(), 25.);

  // The manual range box enables the range widget and switches automatic
  // range off, and back.
  QCheckBox* manual = widget.findChild<QCheckBox*>("GlyphManualScalarRangeCheckBox");
  ctkRangeWidget* rangeWidget = widget.findChild<ctkRangeWidget*>("GlyphScalarRangeWidget");
  QVERIFY(!manual->isChecked());
  // The range can only be edited when it is not taken from the data, so the box and the control
  // below go together.
  QVERIFY(!rangeWidget->isEnabled());
  manual->setChecked(true);
  QVERIFY(rangeWidget->isEnabled());
  // The box has the opposite sense of the node's setting: manual on means automatic off.
  QCOMPARE(slice->GetAutoScalarRange(), 0);
  rangeWidget->setValues(0.2, 0.6);
  QCOMPARE(slice->GetScalarRange()[0], 0.2);
  QCOMPARE(slice->GetScalarRange()[1], 0.6);
  manual->setChecked(false);
  QVERIFY(!rangeWidget->isEnabled());
  // Back to automatic. Switching the box off must restore the node and not merely lock the
  // control.
  QCOMPARE(slice->GetAutoScalarRange(), 1);

  // Colour by another invariant; the colour table stays selectable.
  widget.findChild<qKSDLScalarInvariantComboBox*>("GlyphColorByScalarComboBox")
    ->setScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::LinearMeasure);
  QCOMPARE(properties->GetColorGlyphBy(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::LinearMeasure));
  // A measure is a single number that needs a table for its colour; only the orientation modes
  // disable the selector.
  QVERIFY(widget.findChild<qKSDLColorTableComboBox*>("GlyphScalarColorTableComboBox")->isEnabled());

  // Colour table and visibility.
  qKSDLColorTableComboBox* colors = widget.findChild<qKSDLColorTableComboBox*>("GlyphScalarColorTableComboBox");
  colors->setCurrentNodeID(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID());
  QCOMPARE(QString(slice->GetColorNodeID()), QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
  widget.setVisibility(true);
  // The widget's slot works although the panel for tensor volumes hides the box; the box shows the
  // state all the same.
  QCOMPARE(slice->GetVisibility(), 1);
  QVERIFY(widget.findChild<QCheckBox*>("GlyphVisibilityCheckBox")->isChecked());

  // The visibility row can be hidden and shown.
  widget.setVisibilityHidden(true);
  QVERIFY(widget.isVisibilityHidden());
  widget.setVisibilityHidden(false);
  QVERIFY(!widget.isVisibilityHidden());

  // The glyphs follow the tensors: one line per voxel with spacing 1 but
  // the zero voxel, along the major eigenvector (x), 3e-3 x scale long.
  properties->SetGlyphSpacing(1);
  properties->SetGlyphEigenvector(vtkKSDLDiffusionTensorDisplayPropertiesNode::Major);
  properties->SetGlyphGeometry(vtkKSDLDiffusionTensorDisplayPropertiesNode::Lines);
  vtkPolyData* output = slice->GetOutputGlyphGeometry();
  QVERIFY(output);
  // 32 voxels less the one with the zero tensor.
  QCOMPARE(output->GetNumberOfLines(), vtkIdType(31));
  double a[3], b[3];
  // Points 0 and 1 are the two ends of the first line.
  output->GetPoint(0, a);
  output->GetPoint(1, b);
  // The largest eigenvalue 0.003 times the scale 25 is 0.075. The absolute value is taken because
  // an eigenvector may point either way.
  QVERIFY(qAbs(qAbs(b[0] - a[0]) - 3e-3 * 25.) < 1e-6);
  // No extent along y and z: the line follows the x axis, which is the main direction of these
  // tensors.
  QVERIFY(qAbs(b[1] - a[1]) < 1e-9 && qAbs(b[2] - a[2]) < 1e-9);

  // Setting null keeps the nodes but stops editing them.
  widget.setKSDLDTISliceDisplayNode(static_cast<vtkKSDLDiffusionTensorVolumeSliceDisplayNode*>(nullptr));
  QVERIFY(!widget.displayNode());
  // Called on the widget without a node, so nothing may be written; the next line finds the slice
  // with another opacity.
  widget.setOpacity(0.1);
  QVERIFY(slice->GetOpacity() != 0.1);
  // A change of the former node must not wake the widget up: it no longer observes it.
  slice->Modified();
  QVERIFY(!widget.isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::dtiSliceWithoutPropertiesNode()
{
  // Made alone, without a volume and without a properties node, a state in which a scene can hold
  // such a node for a while.
  vtkNew<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> slice;
  scene()->AddNode(slice);
  // The four settings that follow differ from the defaults, so the controls prove that they were
  // filled from this node.
  slice->SetVisibility(1);
  slice->SetOpacity(0.3);
  slice->SetAutoScalarRange(0);
  slice->SetScalarRange(2, 4);
  qTarnelDTISliceDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLDTISliceDisplayNode(slice.GetPointer());
  QVERIFY(widget.isEnabled());
  // The widget is enabled nevertheless: opacity, range and visibility belong to the slice node and
  // can be edited.
  QVERIFY(!widget.displayPropertiesNode());
  QVERIFY(widget.findChild<QCheckBox*>("GlyphVisibilityCheckBox")->isChecked());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("GlyphOpacitySliderWidget")->value(), 0.3);
  QVERIFY(widget.findChild<QCheckBox*>("GlyphManualScalarRangeCheckBox")->isChecked());
  // The glyph controls write nothing without properties.
  widget.setGlyphGeometry(2);
  widget.setGlyphSpacing(4);
  widget.setColorGlyphBy(0);
  // The three calls before this have not made a properties node on their own, and the settings of
  // the slice node are untouched.
  QVERIFY(!widget.displayPropertiesNode());
  QCOMPARE(slice->GetScalarRange()[0], 2.);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorColorOrientation_data()
{
  QTest::addColumn<int>("invariant");
  // The matrix row by row, as the volume stores it. The other columns give direction and
  // eigenvalues, worked out by hand, from which the test derives the colour.
  QTest::addColumn<QVector<double>>("tensor");
  QTest::addColumn<QVector<double>>("direction");
  QTest::addColumn<QVector<double>>("eigenvalues");

  using Vector = QVector<double>;
  // The three codes share the same weight and differ in the eigenvector that gives the direction.
  const int principal = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation;
  const int middle = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector;
  const int minimum = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector;
  // diag(1, 4, 2): largest along y, middle along z, smallest along x.
  const Vector yzx = { 1, 0, 0, 0, 4, 0, 0, 0, 2 };
  QTest::newRow("principal along x") << principal << Vector{ 3, 0, 0, 0, 1, 0, 0, 0, 1 } << Vector{ 1, 0, 0 }
                                     << Vector{ 3, 1, 1 };
  // One tensor serves three rows. Its eigenvalues 4, 2 and 1 belong to three different axes, so a
  // mix-up of the vectors gives another primary colour: green, blue or red.
  QTest::newRow("principal along y") << principal << yzx << Vector{ 0, 1, 0 } << Vector{ 4, 2, 1 };
  QTest::newRow("middle along z") << middle << yzx << Vector{ 0, 0, 1 } << Vector{ 4, 2, 1 };
  QTest::newRow("smallest along x") << minimum << yzx << Vector{ 1, 0, 0 } << Vector{ 4, 2, 1 };
  // I + 2 v v^T with v = (1, 1, 0) / sqrt(2) and with v = (1, -1, 0) / sqrt(2):
  // the sign of the direction does not change the colour.
  const double h = std::sqrt(0.5);
  // With v v^T having 0.5 in its upper left elements, the diagonal is 1 + 2 x 0.5 = 2 and the
  // element beside it 1. Along v the eigenvalue is 3 and across it 1.
  QTest::newRow("principal oblique") << principal << Vector{ 2, 1, 0, 1, 2, 0, 0, 0, 1 } << Vector{ h, h, 0 }
                                     << Vector{ 3, 1, 1 };
  QTest::newRow("principal oblique, opposite sign")
    << principal << Vector{ 2, -1, 0, -1, 2, 0, 0, 0, 1 } << Vector{ h, h, 0 } << Vector{ 3, 1, 1 };
  // Isotropic: no anisotropy, black whatever the direction.
  QTest::newRow("isotropic") << principal << Vector{ 2, 0, 0, 0, 2, 0, 0, 0, 2 } << Vector{ 1, 0, 0 }
                             << Vector{ 2, 2, 2 };
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorColorOrientation()
{
  QFETCH(int, invariant);
  QFETCH(QVector<double>, tensor);
  QFETCH(QVector<double>, direction);
  QFETCH(QVector<double>, eigenvalues);
  // Fractional anisotropy from the eigenvalues.
  const double l1 = eigenvalues[0], l2 = eigenvalues[1], l3 = eigenvalues[2];
  // For 3, 1, 1 the differences are 2, 0 and 2: sqrt(0.5) x sqrt(8) = 2, divided by sqrt(11) gives
  // 0.603. For 4, 2, 1 it is 0.577, and for three equal values 0.
  const double fa = std::sqrt(0.5) * std::sqrt((l1 - l2) * (l1 - l2) + (l2 - l3) * (l2 - l3) + (l3 - l1) * (l3 - l1)) /
                    std::sqrt(l1 * l1 + l2 * l2 + l3 * l3);
  double expected[3];
  for (int c = 0; c < 3; ++c)
  {
    // Red, green and blue are the x, y and z parts of the direction, dimmed by the anisotropy. A
    // direction along x with 0.603 gives (0.603, 0, 0), a byte value of about 154.
    expected[c] = direction[c] * fa;
  }

  // The colour of one tensor (units of diffusivity do not matter).
  double t[9];
  for (int i = 0; i < 9; ++i)
  {
    // Brings the tensor to the usual size of diffusion values. The anisotropy is a ratio, so the
    // expected colour stays the same.
    t[i] = tensor[i] * 1e-3;
  }
  double rgb[3];
  QVERIFY(vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeColorOrientation(t, invariant, rgb));
  for (int c = 0; c < 3; ++c)
  {
    // The direction is given without its sign in the table, so this also checks that negative
    // parts of an eigenvector are made positive.
    QVERIFY2(std::abs(rgb[c] - expected[c]) < 1e-6, qPrintable(QString("channel %1: %2").arg(c).arg(rgb[c])));
  }
  // Its scalar is the weight.
  QVERIFY(std::abs(vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(t, invariant) - fa) < 1e-6);
  // Not a colour invariant: black, refused.
  QVERIFY(!vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeColorOrientation(t,
    vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy, rgb));
  // The array still held the colour of the call before. A refusal has to clear it so that a caller
  // who ignores the result draws black.
  QCOMPARE(rgb[0] + rgb[1] + rgb[2], 0.);

  // A volume of that tensor: the display node's output is the RGBA colour of
  // every voxel, and the glyphs carry the colour as RGB.
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  vtkFloatArray* tensors = vtkFloatArray::SafeDownCast(volume->GetImageData()->GetPointData()->GetTensors());
  for (vtkIdType i = 0; i < tensors->GetNumberOfTuples(); ++i)
  {
    // All the voxels are replaced, including voxel 0, which was zero. That is why 32 glyphs and
    // not 31 are expected further down.
    tensors->SetTuple(i, t);
  }
  // Both objects are marked as changed: the array was altered in place, and the pipeline looks at
  // the image.
  tensors->Modified();
  volume->GetImageData()->Modified();
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetScalarInvariant(invariant);
  QCOMPARE(display->GetScalarInvariant(), invariant);
  // A connection of the pipeline and not an image: nothing is computed until the producer behind
  // it is updated, which the line after next does.
  vtkAlgorithmOutput* output = display->GetOutputImageDataConnection();
  QVERIFY(output);
  output->GetProducer()->Update(output->GetIndex());
  vtkImageData* colors = vtkImageData::SafeDownCast(output->GetProducer()->GetOutputDataObject(output->GetIndex()));
  QVERIFY(colors);
  // RGBA bytes, the form a slice view can draw directly, without a window or a colour table.
  QCOMPARE(colors->GetNumberOfScalarComponents(), 4);
  QCOMPARE(colors->GetScalarType(), VTK_UNSIGNED_CHAR);
  int dimensions[3];
  colors->GetDimensions(dimensions);
  QCOMPARE(dimensions[0], 4);
  QCOMPARE(dimensions[2], 2);
  for (int c = 0; c < 3; ++c)
  {
    const double value = colors->GetScalarComponentAsDouble(2, 3, 1, c);
    // Half a step of tolerance: the byte has to be the nearest one to 255 times the expected part.
    QVERIFY2(std::abs(value - 255. * expected[c]) <= 0.5, qPrintable(QString("channel %1: %2").arg(c).arg(value)));
  }
  // Opaque also where the colour is black, as in the isotropic row.
  QCOMPARE(colors->GetScalarComponentAsDouble(1, 1, 0, 3), 255.);
  // The scalar stage (histogram, range) holds the weight.
  vtkAlgorithmOutput* scalarPort = display->GetScalarImageDataConnection();
  QVERIFY(scalarPort);
  scalarPort->GetProducer()->Update(scalarPort->GetIndex());
  vtkImageData* weights =
    vtkImageData::SafeDownCast(scalarPort->GetProducer()->GetOutputDataObject(scalarPort->GetIndex()));
  QVERIFY(weights && weights->GetNumberOfScalarComponents() == 1);
  // The scalars are single-precision numbers, hence the wider tolerance than in the computation
  // with doubles above.
  QVERIFY(std::abs(weights->GetScalarComponentAsDouble(1, 2, 1, 0) - fa) < 1e-5);

  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> slices = display->AddSliceGlyphDisplayNodes(volume);
  QCOMPARE(int(slices.size()), 3);
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode* slice =
    vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(slices[0]);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = slice->GetDiffusionTensorDisplayPropertiesNode();
  QVERIFY(properties);
  // One glyph at every voxel, so that the count of points is known.
  properties->SetGlyphSpacing(1);
  properties->SetColorGlyphBy(invariant);
  QCOMPARE(properties->GetColorGlyphBy(), invariant);
  // Every voxel has a nonzero tensor, so a glyph (black when isotropic).
  vtkPolyData* glyphs = slice->GetOutputGlyphGeometry();
  // 32 lines with two end points each, 64 points. The isotropic row has them as well: black is a
  // colour, not the absence of a glyph.
  QVERIFY(glyphs && glyphs->GetNumberOfPoints() == 2 * 32);
  vtkUnsignedCharArray* glyphColors = vtkUnsignedCharArray::SafeDownCast(glyphs->GetPointData()->GetScalars());
  QVERIFY(glyphColors);
  QCOMPARE(glyphColors->GetNumberOfComponents(), 3);
  for (int c = 0; c < 3; ++c)
  {
    // Point 17 stands for the others; all voxels hold the same tensor. Three components without
    // opacity, in contrast to the image.
    QVERIFY(std::abs(glyphColors->GetComponent(17, c) - 255. * expected[c]) <= 0.5);
  }

  // Back to a plain invariant: the windowed scalars again, one float per glyph point.
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  // A different connection than the one kept above: the node switches between two branches of its
  // pipeline and does not feed scalars into the colour branch.
  QVERIFY(display->GetOutputImageDataConnection() != output);
  properties->SetColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  // The kind of array tells whether colours or numbers are attached: bytes are drawn as they are,
  // floats go through the colour table.
  QVERIFY(vtkFloatArray::SafeDownCast(slice->GetOutputGlyphGeometry()->GetPointData()->GetScalars()));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorColorModesSurviveCopyAndSceneReload()
{
  // The codes, names and order the combo boxes list.
  QCOMPARE(int(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation), 10);
  QCOMPARE(int(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector), 24);
  QCOMPARE(int(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector), 25);
  const int count = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants();
  // Eleven invariants with the codes 0 to 10, followed by the two added colour modes.
  QCOMPARE(count, 13);
  QCOMPARE(vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(10), 10);
  // Position and code part company here: position 11 has the code 24 and position 12 the code 25.
  // Code that uses one in place of the other works only up to 10.
  QCOMPARE(vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(11), 24);
  QCOMPARE(vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(12), 25);
  // One past the end gives -1 instead of a wrong code, so a caller can stop there.
  QCOMPARE(vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(13), -1);
  // Names and codes are translated in both directions, here by code and below by name. Scene files
  // hold the name.
  QCOMPARE(QString(vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(24)),
    QString("ColorOrientationMiddleEigenvector"));
  QCOMPARE(vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString("ColorOrientationMinEigenvector"), 25);
  // The weight of the colour is an anisotropy, so its range is known without looking at the data.
  QVERIFY(vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantHasKnownScalarRange(10));

  // Codes between the colour modes are refused.
  vtkNew<vtkKSDLDiffusionTensorVolumeDisplayNode> display;
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector);
  // 11 lies in the gap before the codes 24 and 25, and 26 behind them. A simple check against a
  // largest code would let the first one through.
  display->SetScalarInvariant(11);
  display->SetScalarInvariant(26);
  QCOMPARE(display->GetScalarInvariant(), 25);
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> properties;
  properties->SetColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector);
  properties->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation);
  // 23 is the neighbour just below the valid 24 and must be refused by the properties node as
  // well, which has its own setter.
  properties->SetColorGlyphBy(23);
  QCOMPARE(properties->GetColorGlyphBy(), 24);

  // Copies keep them.
  vtkNew<vtkKSDLDiffusionTensorVolumeDisplayNode> displayCopy;
  displayCopy->CopyContent(display, true);
  // The copied value is 25, which no new node has by itself.
  QCOMPARE(displayCopy->GetScalarInvariant(), 25);
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> propertiesCopy;
  propertiesCopy->CopyContent(properties, true);
  QCOMPARE(propertiesCopy->GetColorGlyphBy(), 24);
  // Two settings of the same type on one node; different values show that they are not exchanged.
  QCOMPARE(propertiesCopy->GetScalarInvariant(), 10);

  // A scene file written and read back keeps them.
  vtkNew<vtkKSDLScene> saved;
  // A scene of its own, so that the file text holds these two nodes and the application's scene
  // stays out of it.
  saved->AddNode(display);
  saved->AddNode(properties);
  // Read after AddNode(), because the scene assigns the IDs. They are copied into strings since
  // they are needed to find the nodes in the second scene.
  const std::string displayID = display->GetID();
  const std::string propertiesID = properties->GetID();
  std::string text;
  QVERIFY(saved->WriteToKSDL(text));
  // Saved by name and not by number, which keeps files valid if codes are ever renumbered;
  // renaming a mode would break them.
  QVERIFY(QString::fromStdString(text).contains("scalarInvariant=\"ColorOrientationMinEigenvector\""));
  QVERIFY(QString::fromStdString(text).contains("colorGlyphBy=\"ColorOrientationMiddleEigenvector\""));
  vtkNew<vtkKSDLScene> reloaded;
  // The text takes the place of a file: the scene is told to load from the string, and Connect()
  // then does the reading.
  reloaded->SetSceneXMLString(text);
  reloaded->LoadFromXMLStringOn();
  QVERIFY(reloaded->Connect());
  vtkKSDLDiffusionTensorVolumeDisplayNode* displayRead =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(reloaded->GetNodeByID(displayID.c_str()));
  vtkKSDLDiffusionTensorDisplayPropertiesNode* propertiesRead =
    vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(reloaded->GetNodeByID(propertiesID.c_str()));
  // Null would mean that the class is not known to a new scene or that the ID has changed in
  // reading.
  QVERIFY(displayRead && propertiesRead);
  QCOMPARE(displayRead->GetScalarInvariant(), 25);
  QCOMPARE(propertiesRead->GetColorGlyphBy(), 24);
  QCOMPARE(propertiesRead->GetScalarInvariant(), 10);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorWidgetsOfferColorOrientation()
{
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("dti");
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  qTarnelDiffusionTensorVolumeDisplayWidget widget;
  widget.setKSDLScene(scene());
  widget.setKSDLVolumeNode(volume);
  qKSDLScalarInvariantComboBox* mode = widget.findChild<qKSDLScalarInvariantComboBox*>("ScalarInvariantComboBox");
  QVERIFY(mode);
  // The invariant box wraps an ordinary combo box; the test works on the inner one, as a user's
  // click does.
  QComboBox* list = mode->findChild<QComboBox*>();
  QVERIFY(list);
  // Found by the stored code and not by position, because the two differ for the later modes.
  const int entry = list->findData(int(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation));
  QVERIFY(entry >= 0);
  QCOMPARE(list->itemText(entry), QString("ColorOrientation"));
  // Codes 24 and 25 have to be listed too; findData() gives -1 for a code that is not.
  QVERIFY(list->findData(24) >= 0 && list->findData(25) >= 0);

  // Choosing a colour mode in the list sets it on the display node, whose
  // output is then the colours: no colour table to choose, automatic range.
  list->setCurrentIndex(entry);
  QCOMPARE(display->GetScalarInvariant(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation));
  qTarnelScalarVolumeDisplayWidget* scalar =
    widget.findChild<qTarnelScalarVolumeDisplayWidget*>("ScalarVolumeDisplayWidget");
  // The pixels are colours already, so a table would have no effect and its selector is locked.
  QVERIFY(!scalar->isColorTableComboBoxEnabled());
  // A window set for earlier scalars would make no sense for the new mode, so the range is
  // automatic again.
  QCOMPARE(display->GetAutoWindowLevel(), 1);
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector);
  // Also from the node to the list, with a code that lies beyond the continuous numbers.
  QCOMPARE(mode->scalarInvariant(), 25);

  // The glyph editor colours by the middle eigenvector's direction.
  qTarnelDTISliceDisplayWidget* glyphs = widget.findChild<qTarnelDTISliceDisplayWidget*>("DTISliceDisplayWidget");
  // The properties node exists because showing the volume made the glyph nodes; the checks below
  // write to it.
  QVERIFY(glyphs && glyphs->displayPropertiesNode());
  qKSDLScalarInvariantComboBox* colorBy =
    glyphs->findChild<qKSDLScalarInvariantComboBox*>("GlyphColorByScalarComboBox");
  QVERIFY(colorBy);
  colorBy->setScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector);
  QCOMPARE(glyphs->displayPropertiesNode()->GetColorGlyphBy(), 24);
  // The glyph editor has its own table selector with the same rule. It has to come back when a
  // plain measure is chosen, as the last line checks.
  QVERIFY(!glyphs->findChild<qKSDLColorTableComboBox*>("GlyphScalarColorTableComboBox")->isEnabled());
  colorBy->setScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy);
  QVERIFY(glyphs->findChild<qKSDLColorTableComboBox*>("GlyphScalarColorTableComboBox")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::glyphPropertiesRoundTrip()
{
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> properties;
  // Five settings, none of them left at a value that a new node might have anyway.
  properties->SetColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::PlanarMeasure);
  properties->SetGlyphGeometry(vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes);
  properties->SetGlyphScaleFactor(12.5);
  properties->SetGlyphSpacing(4);
  properties->SetGlyphEigenvector(vtkKSDLDiffusionTensorDisplayPropertiesNode::Minor);
  // Refused values change nothing.
  properties->SetColorGlyphBy(99);
  // 99 is no code of any invariant. The earlier choice remains, there is no fallback to a default.
  QCOMPARE(properties->GetColorGlyphBy(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::PlanarMeasure));
  std::ostringstream xml;
  properties->WriteXML(xml, 0);
  const QString text = QString::fromStdString(xml.str());
  // Geometry and invariant are written by name, the eigenvector in the list below by number; the
  // reading has to understand both forms.
  QVERIFY(text.contains("glyphGeometry=\"Tubes\""));
  QVERIFY(text.contains("colorGlyphBy=\"PlanarMeasure\""));
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> read;
  // Pairs of name and value with a null at the end. The list is written out here and not taken
  // from the output above, so an error made alike in writing and reading is found.
  const char* atts[] = { "colorGlyphBy", "PlanarMeasure", "glyphGeometry", "Tubes", "glyphScaleFactor", "12.5",
    "glyphSpacing", "4", "glyphEigenvector", "2", nullptr };
  read->ReadXMLAttributes(atts);
  QCOMPARE(read->GetColorGlyphBy(), int(vtkKSDLDiffusionTensorVolumeDisplayNode::PlanarMeasure));
  QCOMPARE(read->GetGlyphGeometry(), int(vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes));
  QCOMPARE(read->GetGlyphScaleFactor(), 12.5);
  QCOMPARE(read->GetGlyphSpacing(), 4);
  QCOMPARE(read->GetGlyphEigenvector(), 2);
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> copy;
  copy->CopyContent(properties, true);
  // Two of the five settings represent the copy.
  QCOMPARE(copy->GetGlyphSpacing(), 4);
  QCOMPARE(copy->GetGlyphGeometry(), int(vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes));
  double range[2];
  // Static functions: the question does not depend on a particular node. The anisotropy lies
  // between 0 and 1 by definition, the trace has no such limit.
  vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantKnownScalarRange(
    vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy, range);
  QCOMPARE(range[1], 1.);
  QVERIFY(!vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantHasKnownScalarRange(
    vtkKSDLDiffusionTensorVolumeDisplayNode::Trace));

  // The slice glyph node's settings travel with the scene file too.
  vtkNew<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> slice;
  // The range is automatic by default, so only the value 0 shows that the setting is written.
  slice->SetAutoScalarRange(0);
  slice->SetColorMode(vtkKSDLGlyphableVolumeSliceDisplayNode::ColorModeSolid);
  std::ostringstream sliceXml;
  slice->WriteXML(sliceXml, 0);
  QVERIFY(QString::fromStdString(sliceXml.str()).contains("autoScalarRange=\"0\""));
  vtkNew<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> sliceRead;
  // The colour mode is stored as a number, and 0 stands for the solid colour set above.
  const char* sliceAtts[] = { "autoScalarRange", "0", "colorMode", "0", nullptr };
  sliceRead->ReadXMLAttributes(sliceAtts);
  QCOMPARE(sliceRead->GetAutoScalarRange(), 0);
  QCOMPARE(sliceRead->GetColorMode(), 0);
  // The scene knows the class, so scene files with glyph nodes read back.
  vtkSmartPointer<vtkKSDLNode> made =
    vtkSmartPointer<vtkKSDLNode>::Take(scene()->CreateNodeByClass("vtkKSDLDiffusionTensorVolumeSliceDisplayNode"));
  // The scene can make only classes that were registered with it. The smart pointer has taken over
  // the reference that CreateNodeByClass() hands out.
  QVERIFY(made);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::volumesPluginVisibilityMenu()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  vtkKSDLVolumeNode* first =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensitySliceBorder20.nhdr").toUtf8().constData(), "first");
  vtkKSDLVolumeNode* second =
    logic->AddArchetypeVolume((ExampleData + "RatLungSlice1.mha").toUtf8().constData(), "second");
  vtkKSDLVolumeNode* third =
    logic->AddArchetypeVolume((ExampleData + "RatLungSlice2.mha").toUtf8().constData(), "third");
  // Checked together; the example files are read for real, and everything below uses all three
  // volumes.
  QVERIFY(first && second && third);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  QVERIFY(shNode);
  // A folder is an item without a node, so the plug-in has to find the volumes among its children.
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  for (vtkKSDLVolumeNode* volume : { first, second, third })
  {
    // The order of insertion decides later which volume becomes the background and which the
    // foreground.
    shNode->SetItemParent(itemOf(volume), folder);
  }
  vtkNew<vtkKSDLSliceLogic> red;
  red->SetKSDLScene(scene());
  // The slice logic finds or makes its slice and composite nodes by this name; the plug-in then
  // sees it as a view of the scene.
  red->SetName("Red");
  vtkKSDLSliceCompositeNode* composite = red->GetSliceCompositeNode();
  // At 0 the foreground is invisible. This state is the reason for the opacity of 0.5 expected
  // after showing the folder.
  composite->SetForegroundOpacity(0.0);

  qTarnelSubjectHierarchyVolumesPlugin plugin;
  const QList<QAction*> actions = plugin.visibilityContextMenuActions();
  // The positions are used throughout the test: 0 folder, 1 foreground, 2 and 3 the two settings,
  // 4 the colour legend.
  QCOMPARE(actions.size(), 5);
  QCOMPARE(actions[0]->text(), QString("Show volumes in folder"));
  QCOMPARE(actions[1]->text(), QString("Show in slice views as foreground"));
  QCOMPARE(actions[4]->objectName(), QString("ShowColorLegendAction"));
  auto hideAll = [&actions]() {
    for (QAction* action : actions)
    {
      action->setVisible(false);
    }
  };

  // A volume item: foreground and the two settings, checked from the settings.
  QSettings().setValue("SubjectHierarchy/ResetFieldOfViewOnShowVolume", false);
  // One setting off and the other on, so that boxes connected to the wrong setting are noticed.
  QSettings().setValue("SubjectHierarchy/ResetViewOrientationOnShowVolume", true);
  hideAll();
  // The plug-in shows the entries that fit the item and does not hide the rest. That is why
  // hideAll() comes before each request.
  plugin.showVisibilityContextMenuActionsForItem(shNode->GetItemByDataNode(first));
  QVERIFY(!actions[0]->isVisible());
  QVERIFY(actions[1]->isVisible() && actions[2]->isVisible() && actions[3]->isVisible());
  // The check marks are read from the stored settings at the moment the menu is prepared.
  QVERIFY(!actions[2]->isChecked());
  QVERIFY(actions[3]->isChecked());
  QVERIFY(!actions[4]->isVisible());
  actions[2]->toggle();
  // Toggling stores at once; there is no other place where the choice is kept.
  QCOMPARE(QSettings().value("SubjectHierarchy/ResetFieldOfViewOnShowVolume").toBool(), true);
  actions[3]->toggle();
  QCOMPARE(QSettings().value("SubjectHierarchy/ResetViewOrientationOnShowVolume").toBool(), false);
  // Off for the rest of the test, so that showing the folder below changes the layers without
  // moving the view.
  QSettings().setValue("SubjectHierarchy/ResetFieldOfViewOnShowVolume", false);

  // A folder: only "Show volumes in folder".
  hideAll();
  plugin.showVisibilityContextMenuActionsForItem(folder);
  QVERIFY(actions[0]->isVisible());
  // The folder has no layer of its own, so the entry for a single volume stays hidden.
  QVERIFY(!actions[1]->isVisible());

  // Showing the folder: first as background (active volume), second as
  // foreground at opacity 0.5 (secondary volume), third not shown.
  vtkKSDLSelectionNode* selection = appLogic()->GetSelectionNode();
  // The actions take no argument; they work on the current item of the handler, which has to be
  // set before they are triggered.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(folder);
  actions[0]->trigger();
  QCOMPARE(QString(composite->GetBackgroundVolumeID()), QString(first->GetID()));
  QCOMPARE(QString(composite->GetForegroundVolumeID()), QString(second->GetID()));
  // Raised from 0 to 0.5 so that the two volumes are both seen.
  QCOMPARE(composite->GetForegroundOpacity(), 0.5);
  // The selection follows the layers, so that other modules start with the same volumes.
  QCOMPARE(QString(selection->GetActiveVolumeID()), QString(first->GetID()));
  QCOMPARE(QString(selection->GetActiveSecondaryVolumeID()), QString(second->GetID()));
  // Two layers take two volumes; the third finds no place and its eye stays closed.
  QCOMPARE(plugin.getDisplayVisibility(shNode->GetItemByDataNode(third)), 0);

  // Foreground from the item menu keeps an opacity that is not 0.
  composite->SetForegroundOpacity(0.3);
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(shNode->GetItemByDataNode(third));
  actions[1]->trigger();
  QCOMPARE(QString(composite->GetForegroundVolumeID()), QString(third->GetID()));
  // The user's 0.3 is kept. The opacity is raised only from 0, where the new foreground would not
  // be seen.
  QCOMPARE(composite->GetForegroundOpacity(), 0.3);
  // A current item that is not a volume changes nothing.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(folder);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to get current item as a volume node"));
  // The message announced in the line before must appear: Qt Test fails the test if an expected
  // message never comes.
  actions[1]->trigger();
  QCOMPARE(QString(composite->GetForegroundVolumeID()), QString(third->GetID()));
  // The handler lives on after this test. A current item that belongs to a cleared scene must not
  // be left in it.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  // Removes the whole group, so later tests start with the defaults of the settings.
  QSettings().remove("SubjectHierarchy");
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::volumesPluginViewMenu()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  // The plug-in looks up both module logics by name: the volumes logic for the presets and the
  // colour logic for the legend. They have to be there before the plug-in builds its menu.
  appLogic()->SetModuleLogic("Volumes", logic);
  vtkNew<vtkTarnelColorLogic> colors;
  colors->SetKSDLScene(scene());
  appLogic()->SetModuleLogic("Colors", colors);
  vtkKSDLVolumeNode* volume =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensitySliceBorder20.nhdr").toUtf8().constData(), "brain");
  QVERIFY(volume);
  vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
  // Two presets for the four places the menu reserves, so that used and unused places can both be
  // checked.
  display->AddWindowLevelPreset(100, 50);
  display->AddWindowLevelPreset(200, 80);
  // Starts in automatic mode, which has to be the checked entry at first.
  display->SetAutoWindowLevel(1);
  // Gives the volume its item in the tree, which no plug-in does by itself in these tests.
  itemOf(volume);

  // A slice view showing the volume, known to the application logic.
  vtkNew<vtkKSDLSliceLogic> red;
  red->SetKSDLScene(scene());
  red->SetName("Red");
  red->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // The smart pointer keeps the collection alive while another one takes its place; it is put back
  // at the end.
  vtkSmartPointer<vtkCollection> previousLogics = appLogic()->GetSliceLogics();
  vtkNew<vtkCollection> sliceLogics;
  sliceLogics->AddItem(red);
  // The plug-in gets only the ID of a view with the event. It finds the slice logic for it, and
  // through that the layers, with the help of this collection.
  appLogic()->SetSliceLogics(sliceLogics);

  qTarnelSubjectHierarchyVolumesPlugin plugin;
  const QList<QAction*> actions = plugin.viewContextMenuActions();
  QCOMPARE(actions.size(), 2);
  QAction* presets = actions[0];
  QAction* legendAction = actions[1];
  QCOMPARE(presets->objectName(), QString("VolumeDisplayPresetAction"));
  QVERIFY(presets->menu());
  QMenu* menu = presets->menu();
  // Four display-node entries, Automatic, then one entry per logic preset.
  QCOMPARE(menu->actions().size(), 4 + 1 + int(logic->GetVolumeDisplayPresetIDs().size()));
  QCOMPARE(menu->actions()[4]->text(), QString("Automatic"));
  QAction* bone = menu->findChild<QAction*>("CT-bone");
  QVERIFY(bone);

  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  double bounds[6];
  // The middle of the bounds is surely inside the volume, wherever the file puts it.
  volume->GetRASBounds(bounds);
  QVariantMap eventData;
  // The event names the view by the ID of its slice node; together with the position it replaces a
  // real click of the mouse.
  eventData["ViewNodeID"] = QString(red->GetSliceNode()->GetID());
  eventData["WorldPosition"] = QVariantList() << 0.5 * (bounds[0] + bounds[1]) << 0.5 * (bounds[2] + bounds[3])
                                              << 0.5 * (bounds[4] + bounds[5]);
  // The scene item stands for a click into the view, not onto a row of the tree. The plug-in then
  // searches the layers for the volume at that position.
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  QVERIFY(plugin.viewMenuVolume() == volume);
  QVERIFY(presets->isVisible());
  QVERIFY(legendAction->isVisible());
  QVERIFY(!legendAction->isChecked());
  // Two presets of the display node: entries 0 and 1 named, 2 and 3 hidden;
  // automatic window/level checks "Automatic" and no preset entry.
  QCOMPARE(menu->actions()[0]->text(), QString("Default (WW=100, WL=50)"));
  QCOMPARE(menu->actions()[1]->text(), QString("Default (WW=200, WL=80)"));
  QVERIFY(menu->actions()[1]->isVisible());
  QVERIFY(!menu->actions()[2]->isVisible() && !menu->actions()[3]->isVisible());
  // One entry describes the present state: in automatic mode no preset is checked, even if its
  // numbers happen to fit.
  QVERIFY(menu->actions()[4]->isChecked());
  QVERIFY(!menu->actions()[0]->isChecked());

  // Choosing entries applies them to the volume under the mouse.
  menu->actions()[1]->trigger();
  // The second preset, 200 and 80; choosing it also ends the automatic mode, which would override
  // the numbers.
  QCOMPARE(display->GetWindow(), 200.);
  QCOMPARE(display->GetLevel(), 80.);
  QCOMPARE(display->GetAutoWindowLevel(), 0);
  // Prepared again, because the check marks are worked out at that moment and not while presets
  // are applied.
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  QVERIFY(menu->actions()[1]->isChecked());
  QVERIFY(!menu->actions()[4]->isChecked());
  bone->trigger();
  QCOMPARE(display->GetWindow(), 1000.);
  QCOMPARE(display->GetLevel(), 400.);
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  // The preset of the logic is recognised, and the mark of the display node's preset is gone,
  // since its numbers no longer apply.
  QVERIFY(bone->isChecked());
  QVERIFY(!menu->actions()[1]->isChecked());
  menu->actions()[4]->trigger();
  QCOMPARE(display->GetAutoWindowLevel(), 1);

  // The colour legend: on creates it shown; off hides it for good (showing
  // the volume again does not bring it back).
  legendAction->trigger();
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(volume);
  QVERIFY(legend);
  QCOMPARE(legend->GetVisibility(), 1);
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  QVERIFY(legendAction->isChecked());
  legendAction->trigger();
  QCOMPARE(legend->GetVisibility(), 0);
  // Besides the visibility the show mode is changed. Otherwise the legend would come back on its
  // own the next time the volume is shown.
  QCOMPARE(legend->GetShowMode(), 1);
  plugin.showVolumeInAllViews(vtkKSDLScalarVolumeNode::SafeDownCast(volume),
    qTarnelSubjectHierarchyVolumesPlugin::BackgroundLayer);
  QCOMPARE(legend->GetVisibility(), 0);

  // Outside the volume: nothing under the mouse, both actions hidden.
  eventData["WorldPosition"] = QVariantList() << bounds[1] + 1000 << bounds[3] << bounds[5];
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  // The volume found by an earlier request must not be remembered, or an action would change a
  // volume that is not under the mouse.
  QVERIFY(!plugin.viewMenuVolume());
  QVERIFY(!presets->isVisible());
  QVERIFY(!legendAction->isVisible());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: invalid volume"));
  // Triggered although hidden: the slot has to cope without a volume and report that, which the
  // expected message confirms.
  bone->trigger();
  // A position of two values is refused.
  eventData["WorldPosition"] = QVariantList() << 1. << 2.;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid world position"));
  // A position needs three numbers. With two the request is refused with the announced message
  // instead of reading a third that does not exist.
  plugin.showViewContextMenuActionsForItem(shNode->GetSceneItemID(), eventData);
  // A tree item (not the scene item) prepares nothing.
  plugin.showViewContextMenuActionsForItem(shNode->GetItemByDataNode(volume), eventData);
  // A valid item but not the scene item; the request for it changes nothing, so the entries stay
  // hidden.
  QVERIFY(!presets->isVisible());

  // The local collection, logics and slice logic are destroyed when the function ends, so
  // everything published above is replaced first.
  appLogic()->SetSliceLogics(previousLogics);
  appLogic()->SetModuleLogic("Volumes", nullptr);
  appLogic()->SetModuleLogic("Colors", nullptr);
}

namespace
{
// The signature VTK expects from a callback function; the event is attached to the tree's node
// below, and only the number of calls is of interest.
void countEvent(vtkObject*, unsigned long, void* clientData, void*)
{
  // The pointer set with SetClientData(), here the address of a local integer, which must outlive
  // the observation.
  ++*static_cast<int*>(clientData);
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::volumesPluginFollowsSliceViews()
{
  vtkSmartPointer<vtkTarnelVolumesLogic> logic = this->newLogic();
  vtkKSDLVolumeNode* volume =
    logic->AddArchetypeVolume((ExampleData + "RatLungSlice1.mha").toUtf8().constData(), "rat");
  QVERIFY(volume);
  itemOf(volume);
  vtkNew<vtkKSDLSliceLogic> red;
  red->SetKSDLScene(scene());
  // The view has to exist before the plug-in is asked to follow the layout, since the slots look
  // for the composite nodes present at that time.
  red->SetName("Red");
  qTarnelSubjectHierarchyVolumesPlugin plugin;
  // Asked twice (as after two layout changes), each composite node is
  // observed once: one change marks the volume's item modified once.
  QVERIFY(QMetaObject::invokeMethod(&plugin, "onLayoutChanged"));
  // The slots are protected, so they are called by name. The second call is the overload that
  // takes the layout number.
  QVERIFY(QMetaObject::invokeMethod(&plugin, "onLayoutChanged", Q_ARG(int, 3)));
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  int modified = 0;
  // Counts the events for all the items of the tree; in the first part there is one volume, so
  // each change counts as one.
  vtkNew<vtkCallbackCommand> counter;
  counter->SetCallback(countEvent);
  counter->SetClientData(&modified);
  shNode->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, counter);
  red->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // An observer added twice would give 2 here.
  QCOMPARE(modified, 1);
  QCOMPARE(plugin.getDisplayVisibility(shNode->GetItemByDataNode(volume)), 1);

  // Every change of a composite node refreshes the row of every volume
  // once, shown or not.
  vtkKSDLVolumeNode* other =
    logic->AddArchetypeVolume((ExampleData + "RatLungSlice1.mha").toUtf8().constData(), "other");
  QVERIFY(other);
  itemOf(other);
  modified = 0;
  red->GetSliceCompositeNode()->SetForegroundOpacity(0.25);
  // Two volumes have items now and each is refreshed once. A change of opacity moves no volume
  // between layers, but it is treated like any other change.
  QCOMPARE(modified, 2);
  modified = 0;
  red->GetSliceCompositeNode()->SetBackgroundVolumeID(other->GetID());
  // The volume that leaves the layer and the one that enters it both need a new eye icon.
  // Refreshing every volume makes it unnecessary to know which one was shown before.
  QCOMPARE(modified, 2);
  QCOMPARE(plugin.getDisplayVisibility(shNode->GetItemByDataNode(volume)), 0);
  QCOMPARE(plugin.getDisplayVisibility(shNode->GetItemByDataNode(other)), 1);
  modified = 0;
  red->GetSliceCompositeNode()->SetForegroundVolumeID(volume->GetID());
  QCOMPARE(modified, 2);
  // Before the local integer goes out of scope; the hierarchy node may send events after this
  // function has returned.
  shNode->RemoveObserver(counter);
  // Shown again, as foreground this time: the eye is open for a volume in any layer.
  QCOMPARE(plugin.getDisplayVisibility(shNode->GetItemByDataNode(volume)), 1);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::moduleRegistersReaderAndWriter()
{
  qTarnelVolumesModule module;
  // Registers the reader, the writer and the plug-ins with the application. They stay registered
  // for the tests that follow.
  module.initialize(qTarnelApplication::application()->applicationLogic());
  QCOMPARE(module.title(), QString("Volumes"));
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLVolumeNode"
                                                       << "vtkKSDLVolumeDisplayNode");
  qTarnelIOManager* ioManager = qTarnelApplication::application()->ioManager();
  bool readerFound = false;
  for (qTarnelFileReader* reader : ioManager->readers("VolumeFile"))
  {
    // Other readers may use the same file type, so the list is filtered by class.
    if (qTarnelVolumesReader* volumes = qobject_cast<qTarnelVolumesReader*>(reader))
    {
      readerFound = true;
      // The reader has to load through the logic of this module and not through one made on its
      // own; otherwise messages and scene would part ways.
      QVERIFY(volumes->logic() == module.logic());
    }
  }
  QVERIFY(readerFound);
  QVERIFY(!ioManager->writers("VolumeFile").isEmpty());

  // Loading through the IO manager.
  module.setKSDLScene(scene());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = ExampleData + "RatLungSlice1.mha";
  // The whole way a user's file takes: the manager chooses the reader by type, the reader asks the
  // logic, and the node comes back.
  vtkKSDLNode* node = ioManager->loadNodesAndGetFirst("VolumeFile", properties);
  QVERIFY(node);
  QVERIFY(node->IsA("vtkKSDLScalarVolumeNode"));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::optionsShowInTheAddDataDialog()
{
  // The module's set-up (previous test) registered the reader. The add-data
  // dialog at its first size, options shown: a volume's LabelMap box is in
  // view without scrolling sideways.
  qTarnelDataDialog dialog;
  // All the controls are searched from the window, not from the dialog object itself.
  QWidget* window = dialog.window();
  const QString nrrd = this->Folder.filePath("shown.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(nrrd));
  dialog.addFile(nrrd);
  window->show();
  // Sizes are final only once the window has been laid out and exposed; the check below compares
  // real positions.
  QVERIFY(QTest::qWaitForWindowExposed(window));
  window->findChild<QCheckBox*>("ShowOptionsCheckBox")->setChecked(true);
  QTableWidget* table = window->findChild<QTableWidget*>("FileWidget");
  QVERIFY(table && table->rowCount() == 1);
  // The options of a file stand in the third column of its row. The cast also confirms that the
  // volumes reader was taken for this file.
  qTarnelVolumesIOOptionsWidget* options = qobject_cast<qTarnelVolumesIOOptionsWidget*>(table->cellWidget(0, 2));
  QVERIFY(options);
  QCheckBox* labelMap = options->findChild<QCheckBox*>("LabelMapCheckBox");
  QVERIFY(labelMap);
  // Works off the pending layout requests that showing the options has caused, so the positions
  // are up to date.
  QApplication::processEvents();
  // The box reports its position relative to its own parent; mapTo() converts it to the visible
  // part of the table, where both rectangles can be compared.
  const QRect box(labelMap->mapTo(table->viewport(), QPoint(0, 0)), labelMap->size());
  QVERIFY2(table->viewport()->rect().contains(box), qPrintable(QString("LabelMap box at %1,%2 %3x%4, table %5 wide")
                                                                 .arg(box.x())
                                                                 .arg(box.y())
                                                                 .arg(box.width())
                                                                 .arg(box.height())
                                                                 .arg(table->viewport()->width())));
  window->hide();
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::tensorVolumesPluginOwnsTensorItems()
{
  // The module's set-up (previous test) registered the three plug-ins.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qTarnelSubjectHierarchyAbstractPlugin* tensors = handler->pluginByName("DiffusionTensorVolumes");
  qTarnelSubjectHierarchyAbstractPlugin* volumes = handler->pluginByName("Volumes");
  QVERIFY(qobject_cast<qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin*>(tensors));
  QVERIFY(volumes);
  vtkKSDLDiffusionTensorVolumeNode* volume = addTensorVolume("tensors");
  const vtkIdType item = itemOf(volume);
  // The tensor plug-in claims the item with 0.7 and the general one with 0.5, and the higher value
  // wins. The general claim must stay below for the special icon and menu to appear.
  QCOMPARE(tensors->canOwnSubjectHierarchyItem(item), 0.7);
  QCOMPARE(volumes->canOwnSubjectHierarchyItem(item), 0.5);
  QCOMPARE(tensors->roleForPlugin(), QString("DTI volume"));
  QVERIFY(!tensors->icon(item).isNull());
  // The text comes from the same source, so the two may not drift apart.
  QCOMPARE(tensors->tooltip(item), volumes->tooltip(item));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid input item"));
  // An invalid item gives a fixed text and the announced critical message, but no crash.
  QCOMPARE(tensors->tooltip(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID), QString("Invalid!"));
  vtkNew<vtkKSDLScalarVolumeNode> scalar;
  // The special plug-in leaves ordinary volumes to the general one.
  QCOMPARE(tensors->canAddNodeToSubjectHierarchy(scalar), 0.0);
  QCOMPARE(tensors->canAddNodeToSubjectHierarchy(volume), 0.7);

  // No tractography module is loaded: neither seeding entry is offered.
  const QList<QAction*> actions = tensors->itemContextMenuActions();
  QCOMPARE(actions.size(), 2);
  QCOMPARE(actions[0]->text(), QString("Tractography labelmap seeding..."));
  for (QAction* action : actions)
  {
    // All are made visible first. The check afterwards then proves that the plug-in hides them and
    // not that they were hidden all along.
    action->setVisible(true);
  }
  tensors->showContextMenuActionsForItem(item);
  QVERIFY(!actions[0]->isVisible() && !actions[1]->isVisible());

  // The eye icon acts as the Volumes plug-in's: shown in the background.
  vtkNew<vtkKSDLSliceLogic> red;
  red->SetKSDLScene(scene());
  red->SetName("Red");
  // Both settings off, so showing the volume changes the layer alone and leaves position and
  // orientation of the view.
  QSettings().setValue("SubjectHierarchy/ResetFieldOfViewOnShowVolume", false);
  QSettings().setValue("SubjectHierarchy/ResetViewOrientationOnShowVolume", false);
  tensors->setDisplayVisibility(item, 1);
  // The tensor plug-in passes the eye on to the general one, and the volume lands in the
  // background layer as any volume does.
  QCOMPARE(QString(red->GetSliceCompositeNode()->GetBackgroundVolumeID()), QString(volume->GetID()));
  QCOMPARE(tensors->getDisplayVisibility(item), 1);
  tensors->setDisplayVisibility(item, 0);
  // Hiding empties the layer completely; no other volume moves up.
  QVERIFY(!red->GetSliceCompositeNode()->GetBackgroundVolumeID());
  QCOMPARE(tensors->getDisplayVisibility(item), 0);
  QSettings().remove("SubjectHierarchy");
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::panelConvertsBetweenScalarAndLabelMap()
{
  qTarnelVolumesModule module;
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  vtkTarnelVolumesLogic* logic = vtkTarnelVolumesLogic::SafeDownCast(module.logic());
  QVERIFY(logic);
  vtkKSDLVolumeNode* ct =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensitySliceBorder20.nhdr").toUtf8().constData(), "CT");
  QVERIFY(ct);
  // An arbitrary attribute of the user; the conversion makes a new node and has to take it along.
  ct->SetAttribute("origin", "scanner");
  qTarnelVolumesModuleWidget* panel = dynamic_cast<qTarnelVolumesModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  panel->show();
  // Called as the application does when the module is opened. The panel then takes up the active
  // volume, so the tree has a current node without a click.
  panel->enter();
  qKSDLSubjectHierarchyTreeView* tree = panel->findChild<qKSDLSubjectHierarchyTreeView*>("ActiveVolumeNodeSelector");
  QVERIFY(tree);
  QVERIFY(tree->currentNode() == ct);
  QLabel* label = panel->findChild<QLabel*>("ConvertVolumeLabel");
  qKSDLNodeComboBox* target = panel->findChild<qKSDLNodeComboBox*>("ConvertVolumeTargetSelector");
  // The direction of the conversion follows from the class of the current volume, and label,
  // accepted classes and suggested name follow the direction.
  QCOMPARE(label->text(), QString("Convert to label map:"));
  QCOMPARE(target->nodeTypes(), QStringList() << "vtkKSDLLabelMapVolumeNode");
  QCOMPARE(target->baseName(), QString("CT_Label"));
  // The frame is shown for a volume that can be converted, once its
  // (collapsed) section is opened: nothing shows through a closed section.
  ctkCollapsibleButton* information = panel->findChild<ctkCollapsibleButton*>("InfoCollapsibleButton");
  QVERIFY(information);
  QWidget* convertFrame = panel->findChild<QWidget*>("ConvertVolumeFrame");
  // The section that holds the frame may be open or closed at first, so the expectation is derived
  // from its state.
  QCOMPARE(convertFrame->isVisibleTo(panel), !information->collapsed());
  information->setCollapsed(false);
  QVERIFY(convertFrame->isVisibleTo(panel));

  // Replace: one label map of the same name and attributes, selected.
  const std::string oldID = ct->GetID();
  panel->findChild<QPushButton*>("ConvertVolumeButton")->click();
  // The ID was copied into a string beforehand: the node is gone after the click, and its memory
  // must not be read.
  QVERIFY(!scene()->GetNodeByID(oldID));
  // The current node is the new one. A selection that stayed on the removed volume would leave the
  // panel empty.
  vtkKSDLVolumeNode* labels = vtkKSDLVolumeNode::SafeDownCast(tree->currentNode());
  QVERIFY(labels);
  QCOMPARE(QString(labels->GetClassName()), QString("vtkKSDLLabelMapVolumeNode"));
  // The replacement takes over the name unchanged; the suggested "CT_Label" is meant for a new,
  // separate target.
  QCOMPARE(QString(labels->GetName()), QString("CT"));
  QCOMPARE(QString(labels->GetAttribute("origin")), QString("scanner"));
  QVERIFY(labels->GetImageData());
  // With a label map selected the panel offers the opposite way at once.
  QCOMPARE(label->text(), QString("Convert to scalar volume:"));
  QVERIFY(vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(labels->GetDisplayNode()));

  // And back to a scalar volume.
  panel->findChild<QPushButton*>("ConvertVolumeButton")->click();
  vtkKSDLVolumeNode* scalar = vtkKSDLVolumeNode::SafeDownCast(tree->currentNode());
  QVERIFY(scalar);
  QCOMPARE(QString(scalar->GetClassName()), QString("vtkKSDLScalarVolumeNode"));
  QVERIFY(vtkKSDLScalarVolumeDisplayNode::SafeDownCast(scalar->GetDisplayNode()));
  // Two conversions in place leave one volume in the scene: each time the source was removed.
  QCOMPARE(scene()->GetNodesByClass("vtkKSDLVolumeNode")->GetNumberOfItems(), 1);

  // Into an existing label map: the source stays selected.
  vtkNew<vtkKSDLLabelMapVolumeNode> existing;
  existing->SetName("existing");
  scene()->AddNode(existing);
  // With a target chosen the conversion writes into that node and the source is kept.
  target->setCurrentNode(existing);
  panel->findChild<QPushButton*>("ConvertVolumeButton")->click();
  QVERIFY(tree->currentNode() == scalar);
  QVERIFY(existing->GetImageData());

  // Edited nodes.
  QVERIFY(panel->setEditedNode(existing->GetDisplayNode()));
  // A display node was passed, and the panel selected the volume it belongs to. A node that has
  // nothing to do with volumes is refused below.
  QVERIFY(tree->currentNode() == existing.GetPointer());
  vtkNew<vtkKSDLModelNode> model;
  QVERIFY(!panel->setEditedNode(model));
}

//-----------------------------------------------------------------------------
//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::panelKeepsTheVolumeWhenConversionFails()
{
  qTarnelVolumesModule module;
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  // A scalar volume without voxels: nothing to convert.
  vtkNew<vtkKSDLScalarVolumeNode> empty;
  // The node has neither image nor display node; it is valid in a scene but cannot be converted.
  empty->SetName("empty");
  scene()->AddNode(empty);
  qTarnelVolumesModuleWidget* panel = dynamic_cast<qTarnelVolumesModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  panel->show();
  qKSDLSubjectHierarchyTreeView* tree = panel->findChild<qKSDLSubjectHierarchyTreeView*>("ActiveVolumeNodeSelector");
  tree->setCurrentNode(empty);
  QVERIFY(tree->currentNode() == empty.GetPointer());
  // The class name also covers derived classes, so a label map made by mistake would be counted
  // here.
  const int volumes = scene()->GetNumberOfNodesByClass("vtkKSDLVolumeNode");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("conversion of.*failed, the volume is kept"));
  // Called directly, which does not depend on whether the button is enabled for an empty volume.
  panel->convertVolume();
  // Replacing removes the source, so it may happen only after the new volume is complete. Here the
  // same object has to be still in the scene.
  QVERIFY(scene()->GetNodeByID(empty->GetID()) == empty.GetPointer());
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLVolumeNode"), volumes);
  // The half-made target was taken away again, too.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLLabelMapVolumeNode"), 0);
  QVERIFY(tree->currentNode() == empty.GetPointer());
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleTest::panelColorLegendSection()
{
  qTarnelVolumesModule module;
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  vtkTarnelVolumesLogic* logic = vtkTarnelVolumesLogic::SafeDownCast(module.logic());
  vtkKSDLVolumeNode* first =
    logic->AddArchetypeVolume((ExampleData + "BrainProtonDensitySliceBorder20.nhdr").toUtf8().constData(), "first");
  vtkKSDLVolumeNode* second =
    logic->AddArchetypeVolume((ExampleData + "RatLungSlice1.mha").toUtf8().constData(), "second");
  QVERIFY(first && second);
  qTarnelVolumesModuleWidget* panel = dynamic_cast<qTarnelVolumesModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  panel->show();
  qKSDLSubjectHierarchyTreeView* tree = panel->findChild<qKSDLSubjectHierarchyTreeView*>("ActiveVolumeNodeSelector");
  ctkCollapsibleButton* section = panel->findChild<ctkCollapsibleButton*>("ColorLegendCollapsibleButton");
  qKSDLColorLegendDisplayNodeWidget* legendWidget =
    panel->findChild<qKSDLColorLegendDisplayNodeWidget*>("ColorLegendDisplayNodeWidget");
  QVERIFY(section && legendWidget);
  // Closed at first, because opening it creates a node; a panel that merely appears must not
  // change the scene.
  QVERIFY(section->collapsed());
  // Without a volume the section is disabled.
  if (!tree->currentNode())
  {
    // Whether a volume is selected right after the panel is made is left open, so the check
    // applies only if there is none.
    QVERIFY(!section->isEnabled());
  }
  tree->setCurrentNode(first);
  QVERIFY(section->isEnabled());
  // Selecting a volume is not enough to create its legend.
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(first));

  // Expanding makes the volume's legend, hidden, and edits it.
  section->setCollapsed(false);
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(first);
  QVERIFY(legend);
  // Made for editing, not for showing: the legend appears in the views only when the user switches
  // it on.
  QCOMPARE(legend->GetVisibility(), 0);
  // Collapsing makes nothing more.
  const int nodes = scene()->GetNumberOfNodes();
  section->setCollapsed(true);
  // Counted from after the legend was made, and used again at the end of the test.
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);

  // Another volume without legend collapses the section; back to the first,
  // its legend is edited again without a new one.
  section->setCollapsed(false);
  tree->setCurrentNode(second);
  // An open section would have to create a legend for the second volume just because it was
  // selected. Closing it avoids that, and the next line confirms it.
  QVERIFY(section->collapsed());
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(second));
  tree->setCurrentNode(first);
  section->setCollapsed(false);
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
  // The same object as before: an existing legend is found and edited, with the settings the user
  // gave it.
  QVERIFY(vtkTarnelColorLogic::GetColorLegendDisplayNode(first) == legend);
}

int main(int argc, char* argv[])
{
  // Settings and caches go into a folder that is deleted at the end, so a run neither uses nor
  // changes those of the person who starts it.
  QTemporaryDir home;
  // Set before the application is made, because the paths are looked up during its construction.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  // Names under which QSettings stores its values; the tests that write settings use a QSettings
  // object without arguments and depend on them.
  QCoreApplication::setOrganizationName("TarnelVolumesModuleTest");
  QCoreApplication::setApplicationName("TarnelVolumesModuleTest");
  // Writable arrays, since the application takes its arguments as non-const text.
  char program[] = "qTarnelVolumesModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets these fixed arguments and not those of the command line, which are meant
  // for Qt Test. The null at the end is customary and not counted in the 3 below.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  // The subject hierarchy follows the scene as the Subject Hierarchy module
  // makes it do in the application.
  qTarnelSubjectHierarchyPluginLogic* pluginLogic = new qTarnelSubjectHierarchyPluginLogic();
  qTarnelSubjectHierarchyPluginHandler::instance()->setPluginLogic(pluginLogic);
  // From here on a hierarchy node exists for the scene, which itemOf() and the plug-in tests ask
  // the handler for.
  pluginLogic->setKSDLScene(app.ksdlScene());
  int status = 0;
  {
    // The inner block destroys the test object, and with it the common folder, while the
    // application still exists.
    qTarnelVolumesModuleTest tester;
    // Takes the real command line, so that a single test can be chosen by name. The result is 0 if
    // all the tests passed.
    status = QTest::qExec(&tester, argc, argv);
  }
  // Taken down in the reverse order of the set-up: first the plug-in logic lets go of the scene,
  // then it is deleted, then the handler that pointed to it. The application goes last, when
  // main() returns.
  pluginLogic->setKSDLScene(nullptr);
  delete pluginLogic;
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  return status;
}

#include "qTarnelVolumesModuleTest.moc"
