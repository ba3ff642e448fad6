// Paint, Erase, Scissors and effects written in Python in a real slice view
// of a layout: strokes and outlines are made of events given to the view's
// interactor, routed to the active effect by an observer as the segment
// editor routes them, and the segment's voxels are compared with the brush
// geometry.

#include <qTarnelSegmentEditorEraseEffect.h>
#include <qTarnelSegmentEditorPaintEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>
#include <qTarnelSegmentEditorScissorsEffect.h>
#include <qTarnelSegmentEditorScriptedEffect.h>
#include <qTarnelSegmentEditorScriptedLabelEffect.h>
#include <qTarnelSegmentEditorScriptedPaintEffect.h>

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qTarnelCorePythonManager.h>
#include <qTarnelPythonManager.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>
#include <qKSDLWidget.h>

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkTarnelSegmentEditorLogic.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkPropCollection.h>
#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QFrame>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTimer>
#include <QMessageBox>
#include <QSettings>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <functional>
#include <cmath>

namespace
{
struct Voxel
{
  int I, J, K;
  bool operator==(const Voxel& other) const { return I == other.I && J == other.J && K == other.K; }
};

uint qHash(const Voxel& v)
{
  return (uint(v.I) * 73856093u) ^ (uint(v.J) * 19349663u) ^ (uint(v.K) * 83492791u);
}

QVariant Eval(const QString& expression)
{
  return qTarnelApplication::application()->pythonManager()->executeString(expression,
    ctkAbstractPythonManager::EvalInput);
}

void Run(const QString& code)
{
  qTarnelApplication::application()->pythonManager()->executeString(code, ctkAbstractPythonManager::FileInput);
}

/// Writes a Python source file below the folder.
QString WriteSource(const QString& folder, const QString& relativePath, const QString& code)
{
  const QString path = folder + "/" + relativePath;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
  {
    return QString();
  }
  file.write(code.toUtf8());
  return path;
}

/// A whole-Python effect that records what it is asked.
const char* const GrowSource = R"(
import tarnel
calls = []
class GrowEffect(object):
    answer = True
    def __init__(self, scriptedEffect):
        self.scriptedEffect = scriptedEffect
        scriptedEffect.name = 'Grow'
        scriptedEffect.perSegment = False
    def clone(self):
        effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)
        effect.setPythonSource(SOURCE)
        return effect
    def helpText(self):
        return 'Grows the selected segment'
    def icon(self):
        return None
    def activate(self):
        calls.append('activate')
    def deactivate(self):
        calls.append('deactivate')
    def updateGUIFromKSDL(self):
        calls.append('updateGUIFromKSDL')
    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault('Iterations', 3)
    def createCursor(self, widget):
        return None
    def processInteractionEvents(self, interactor, eid, widget):
        calls.append((eid, interactor.GetClassName(), widget.objectName))
        return GrowEffect.answer
)";

/// A paint effect whose strokes are written by Python.
const char* const PyPaintSource = R"(
import tarnel
class PyPaintEffect(object):
    mode = 'paint'
    applied = 0
    def __init__(self, scriptedEffect):
        self.scriptedEffect = scriptedEffect
        scriptedEffect.name = 'PyPaint'
    def clone(self):
        effect = tarnel.qTarnelSegmentEditorScriptedPaintEffect(None)
        effect.setPythonSource(SOURCE)
        return effect
    def paintApply(self, viewWidget):
        PyPaintEffect.applied += 1
        if PyPaintEffect.mode == 'raise':
            raise RuntimeError('left to the native paint')
        if PyPaintEffect.mode == 'none':
            self.scriptedEffect.clearBrushes()
            return None
        modifier = self.scriptedEffect.defaultModifierLabelmap()
        extent = self.scriptedEffect.paintBrushesIntoLabelmap(modifier, viewWidget)
        self.scriptedEffect.saveStateForUndo()
        mode = 2 if PyPaintEffect.mode == 'erase' else 1
        self.scriptedEffect.modifySelectedSegmentByLabelmap(modifier, mode, extent, False)
        self.scriptedEffect.clearBrushes()
)";

QString DataFile(const QString& name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

/// Routes a view's interactor events to the active effect, as the segment
/// editor does: with priority 1, and a consumed event never reaches the view.
class EventRouter
{
public:
  EventRouter(vtkRenderWindowInteractor* interactor, qKSDLWidget* viewWidget)
    : Interactor(interactor)
    , ViewWidget(viewWidget)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback(&EventRouter::Route);
    const unsigned long events[] = { vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent,
      vtkCommand::LeftButtonDoubleClickEvent, vtkCommand::RightButtonPressEvent, vtkCommand::MouseMoveEvent,
      vtkCommand::MouseWheelForwardEvent, vtkCommand::MouseWheelBackwardEvent, vtkCommand::KeyPressEvent,
      vtkCommand::KeyReleaseEvent, vtkCommand::LeaveEvent };
    for (unsigned long event : events)
    {
      this->Tags << interactor->AddObserver(event, this->Command, 1.0f);
    }
  }
  ~EventRouter()
  {
    for (unsigned long tag : this->Tags)
    {
      this->Interactor->RemoveObserver(tag);
    }
  }
  static void Route(vtkObject* caller, unsigned long eid, void* clientData, void*)
  {
    EventRouter* self = static_cast<EventRouter*>(clientData);
    if (self->Effect &&
        self->Effect->processInteractionEvents(vtkRenderWindowInteractor::SafeDownCast(caller), eid, self->ViewWidget))
    {
      ++self->Consumed;
      self->Command->SetAbortFlag(1);
    }
  }

  vtkRenderWindowInteractor* Interactor;
  qKSDLWidget* ViewWidget;
  qTarnelSegmentEditorAbstractEffect* Effect = nullptr;
  vtkNew<vtkCallbackCommand> Command;
  QList<unsigned long> Tags;
  int Consumed = 0;
};

/// Host side of the effect signals, as the segment editor wires them.
class TestHost : public QObject
{
  Q_OBJECT
public:
  vtkNew<vtkTarnelSegmentEditorLogic> Logic;
  int UndoStates = 0;

  void wire(qTarnelSegmentEditorAbstractEffect* effect, vtkKSDLSegmentEditorNode* node)
  {
    effect->setCallbackSlots(this, SLOT(setActiveEffectByName(QString)), SLOT(updateVolume(void*, bool&)),
      SLOT(saveStateForUndo()));
    effect->setSegmentEditorLogic(this->Logic);
    effect->setParameterSetNode(node);
    effect->setKSDLDefaults();
    effect->setVolumes(this->Logic->GetAlignedSourceVolume(), this->Logic->GetModifierLabelmap(),
      this->Logic->GetMaskLabelmap(), this->Logic->GetSelectedSegmentLabelmap(),
      this->Logic->GetReferenceGeometryImage());
    effect->setupOptionsFrame();
  }

public slots:
  void setActiveEffectByName(QString) {}
  void updateVolume(void* volume, bool& success) { success = this->Logic->UpdateVolume(volume); }
  void saveStateForUndo()
  {
    ++this->UndoStates;
    this->Logic->SaveStateForUndo();
  }
};
} // namespace

class qTarnelSegmentationsEditorEffectsViewTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLScalarVolumeNode> Volume;
  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
  vtkSmartPointer<vtkKSDLSegmentEditorNode> EditorNode;
  QWidget* Viewport = nullptr;
  qTarnelLayoutManager* LayoutManager = nullptr;
  TestHost* Host = nullptr;
  EventRouter* Router = nullptr;

  qKSDLSliceWidget* red() { return this->LayoutManager->sliceWidget("Red"); }
  vtkRenderWindowInteractor* interactor() { return this->red()->sliceView()->interactor(); }

  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }

  /// Index of a world point in the segment's labelmap grid (the volume's).
  Voxel worldToVoxel(const double ras[3])
  {
    vtkNew<vtkMatrix4x4> rasToIjk;
    this->Volume->GetRASToIJKMatrix(rasToIjk);
    const double in[4] = { ras[0], ras[1], ras[2], 1.0 };
    double out[4];
    rasToIjk->MultiplyPoint(in, out);
    return { int(std::lround(out[0])), int(std::lround(out[1])), int(std::lround(out[2])) };
  }

  /// View position of the centre of voxel (i, j) on the shown slice.
  QPoint viewPositionOf(int i, int j)
  {
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    const double ijk[4] = { double(i), double(j), 1.0, 1.0 };
    double ras[4];
    ijkToRas->MultiplyPoint(ijk, ras);
    vtkNew<vtkMatrix4x4> rasToXy;
    vtkMatrix4x4::Invert(this->red()->sliceLogic()->GetSliceNode()->GetXYToRAS(), rasToXy);
    double xy[4];
    rasToXy->MultiplyPoint(ras, xy);
    return QPoint(int(std::lround(xy[0])), int(std::lround(xy[1])));
  }

  /// View position of the (possibly fractional) voxel position (i, j) on the
  /// shown slice.
  QPoint viewPositionAt(double i, double j)
  {
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    const double ijk[4] = { i, j, 1.0, 1.0 };
    double ras[4];
    ijkToRas->MultiplyPoint(ijk, ras);
    vtkNew<vtkMatrix4x4> rasToXy;
    vtkMatrix4x4::Invert(this->red()->sliceLogic()->GetSliceNode()->GetXYToRAS(), rasToXy);
    double xy[4];
    rasToXy->MultiplyPoint(ras, xy);
    return QPoint(int(std::lround(xy[0])), int(std::lround(xy[1])));
  }

  /// Shows \a pixels view pixels per millimetre, with even view positions on
  /// voxel centres (odd ones half-way between them).
  void setViewScale(int pixels)
  {
    vtkKSDLSliceNode* sliceNode = this->red()->sliceLogic()->GetSliceNode();
    const int* dims = sliceNode->GetDimensions();
    sliceNode->SetFieldOfView(double(dims[0]) / pixels, double(dims[1]) / pixels, sliceNode->GetFieldOfView()[2]);
    this->settle();
    vtkNew<vtkMatrix4x4> sliceToRas;
    sliceToRas->DeepCopy(sliceNode->GetSliceToRAS());
    for (int row = 0; row < 2; ++row)
    {
      const double t = sliceNode->GetXYToRAS()->GetElement(row, 3);
      sliceToRas->SetElement(row, 3, sliceToRas->GetElement(row, 3) - (t - std::round(t)));
    }
    sliceNode->SetSliceToRAS(sliceToRas);
    sliceNode->UpdateMatrices();
    this->settle();
  }

  /// Draws an outline through the voxel positions with the left button (the
  /// release is at the last position, which it does not add).
  void drawOutline(const QList<QPointF>& voxels, bool shift = false)
  {
    QList<QPoint> positions;
    for (const QPointF& v : voxels)
    {
      positions << this->viewPositionAt(v.x(), v.y());
    }
    this->sendEvent(vtkCommand::LeftButtonPressEvent, positions.first(), shift);
    for (int n = 1; n < positions.size(); ++n)
    {
      this->sendEvent(vtkCommand::MouseMoveEvent, positions[n], shift);
    }
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, positions.last(), shift);
  }

  /// Voxel centres of the given slices enclosed by the polygon (even-odd).
  static QSet<Voxel> enclosedVoxels(const QList<QPointF>& polygon, QList<int> slices)
  {
    QSet<Voxel> voxels;
    for (int k : slices)
      for (int j = 0; j < 217; ++j)
        for (int i = 0; i < 181; ++i)
        {
          bool inside = false;
          for (int a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++)
          {
            const QPointF pa = polygon[a], pb = polygon[b];
            if ((pa.y() > j) != (pb.y() > j) && i < (pb.x() - pa.x()) * (j - pa.y()) / (pb.y() - pa.y()) + pa.x())
            {
              inside = !inside;
            }
          }
          if (inside)
          {
            voxels.insert(Voxel{ i, j, k });
          }
        }
    return voxels;
  }

  void sendEvent(unsigned long eid, const QPoint& position, bool shift = false, bool control = false,
    const char* keySym = nullptr)
  {
    this->interactor()->SetEventInformation(position.x(), position.y(), control ? 1 : 0, shift ? 1 : 0, 0, 0, keySym);
    this->interactor()->SetAltKey(0);
    this->interactor()->InvokeEvent(eid);
  }

  /// A left-button drag through the voxel centres; returns the voxels of
  /// every stroke point, including the points filled in between.
  void stroke(const QList<QPoint>& voxels)
  {
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(voxels.first().x(), voxels.first().y()));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(voxels.first().x(), voxels.first().y()));
    for (int n = 1; n < voxels.size(); ++n)
    {
      this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(voxels[n].x(), voxels[n].y()));
    }
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(voxels.last().x(), voxels.last().y()));
  }

  /// Voxels of slice 1 within the brush (5 mm across on a 1 mm grid: every
  /// centre at most sqrt(5) mm from a stroke point) around each stroke point
  /// of the path; points are filled in along each move every millimetre.
  QSet<Voxel> brushVoxels(const QList<QPoint>& voxels)
  {
    QList<QPoint> points{ voxels.first() };
    for (int n = 1; n < voxels.size(); ++n)
    {
      const QPoint from = voxels[n - 1], to = voxels[n];
      const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
      for (int s = 1; s <= steps; ++s)
      {
        points << from + (to - from) * s / steps;
      }
    }
    QSet<Voxel> expected;
    for (const QPoint& p : points)
    {
      for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di)
          if (di * di + dj * dj <= 5)
            expected.insert({ p.x() + di, p.y() + dj, 1 });
    }
    return expected;
  }

  QSet<Voxel> segmentVoxels(const char* id, vtkKSDLSegmentationNode* node = nullptr)
  {
    QSet<Voxel> voxels;
    vtkSegment* segment = (node ? node : this->SegmentationNode.GetPointer())->GetSegmentation()->GetSegment(id);
    if (!segment)
    {
      return voxels;
    }
    vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation("Binary labelmap"));
    if (!labelmap || !labelmap->GetPointData()->GetScalars())
    {
      return voxels;
    }
    const double label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
    vtkNew<vtkMatrix4x4> ijkToWorld;
    labelmap->GetImageToWorldMatrix(ijkToWorld);
    int e[6];
    labelmap->GetExtent(e);
    for (int k = e[4]; k <= e[5]; ++k)
      for (int j = e[2]; j <= e[3]; ++j)
        for (int i = e[0]; i <= e[1]; ++i)
          if (labelmap->GetScalarComponentAsDouble(i, j, k, 0) == label)
          {
            const double ijk[4] = { double(i), double(j), double(k), 1.0 };
            double ras[4];
            ijkToWorld->MultiplyPoint(ijk, ras);
            voxels.insert(this->worldToVoxel(ras));
          }
    return voxels;
  }

  /// Adds the box of voxels (volume indices, ends included) to a segment,
  /// leaving the other segments as they are.
  void addBox(const char* id, int i0, int i1, int j0, int j1, int k0, int k1)
  {
    vtkNew<vtkOrientedImageData> modifier;
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    modifier->SetImageToWorldMatrix(ijkToRas);
    modifier->SetExtent(i0, i1, j0, j1, k0, k1);
    modifier->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    modifier->GetPointData()->GetScalars()->Fill(1);
    QVERIFY(this->Host->Logic->ModifySegmentByLabelmap(this->SegmentationNode, id, modifier,
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, nullptr, true, /*bypassMasking*/ true));
  }

  static QSet<Voxel> boxVoxels(int i0, int i1, int j0, int j1, int k0, int k1)
  {
    QSet<Voxel> voxels;
    for (int k = k0; k <= k1; ++k)
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
          voxels.insert({ i, j, k });
    return voxels;
  }

  /// One of the application's effects written in Python (the file of the
  /// SegmentEditorEffects package), wired and active.
  qTarnelSegmentEditorScriptedEffect* applicationEffect(const QString& file)
  {
    if (!qTarnelSegmentEditorScriptedEffect::publishClassesToPython())
    {
      return nullptr;
    }
    qTarnelSegmentEditorScriptedEffect* effect = new qTarnelSegmentEditorScriptedEffect();
    if (!effect->setPythonSource(QString(TARNEL_PYTHON_PACKAGE_DIR) + "/SegmentEditorEffects/" + file))
    {
      delete effect;
      return nullptr;
    }
    this->Host->wire(effect, this->EditorNode);
    effect->activate();
    return effect;
  }

  static void choose(qTarnelSegmentEditorAbstractEffect* effect, const char* comboBox, const QString& data)
  {
    QComboBox* box = effect->optionsFrame()->findChild<QComboBox*>(comboBox);
    QVERIFY(box);
    const int index = box->findData(data);
    QVERIFY2(index >= 0, qPrintable(data));
    box->setCurrentIndex(index);
  }

  static void apply(qTarnelSegmentEditorAbstractEffect* effect, const char* button)
  {
    QPushButton* applyButton = effect->optionsFrame()->findChild<QPushButton*>(button);
    QVERIFY(applyButton);
    applyButton->click();
  }

  template <class Effect>
  Effect* makeEffect()
  {
    Effect* effect = new Effect();
    this->Host->wire(effect, this->EditorNode);
    effect->setCommonParameter("BrushDiameterIsRelative", 0);
    effect->setCommonParameter("BrushAbsoluteDiameter", 5.0);
    effect->activate();
    this->Router->Effect = effect;
    return effect;
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(QFile::exists(DataFile("BrainProtonDensity3Slices.mha")), "the brain fixture image exists");
    // Slice views answer which segments they show where (colour smudge).
    QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLSegmentationsDisplayableManager2D"));
  }

  void init()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->Volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Brain"));
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
    reader->SetFileName(DataFile("BrainProtonDensity3Slices.mha").toUtf8().constData());
    QVERIFY(reader->ReadData(this->Volume));

    this->Viewport = new QWidget();
    this->Viewport->resize(600, 500);
    this->LayoutManager = new qTarnelLayoutManager(this->Viewport);
    qTarnelApplication::application()->setLayoutManager(this->LayoutManager);
    this->LayoutManager->setKSDLScene(this->Scene);
    this->LayoutManager->setLayout(vtkKSDL::LayoutOneUpRedSliceView);
    this->Viewport->show();
    QVERIFY(QTest::qWaitForWindowExposed(this->Viewport));
    this->settle();

    // The volume in the background, one pixel per millimetre, through the
    // middle slice, with view pixels on voxel centres.
    vtkKSDLSliceLogic* sliceLogic = this->red()->sliceLogic();
    sliceLogic->GetSliceCompositeNode()->SetBackgroundVolumeID(this->Volume->GetID());
    vtkKSDLSliceNode* sliceNode = sliceLogic->GetSliceNode();
    sliceNode->SetOrientation("Axial");
    const int* dims = sliceNode->GetDimensions();
    sliceNode->SetFieldOfView(dims[0], dims[1], sliceNode->GetFieldOfView()[2]);
    sliceNode->SetSliceOffset(1.0);
    this->settle();
    vtkNew<vtkMatrix4x4> sliceToRas;
    sliceToRas->DeepCopy(sliceNode->GetSliceToRAS());
    for (int row = 0; row < 2; ++row)
    {
      const double t = sliceNode->GetXYToRAS()->GetElement(row, 3);
      sliceToRas->SetElement(row, 3, sliceToRas->GetElement(row, 3) - (t - std::round(t)));
    }
    sliceNode->SetSliceToRAS(sliceToRas);
    sliceNode->UpdateMatrices();
    this->settle();

    this->SegmentationNode =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    this->SegmentationNode->CreateDefaultDisplayNodes();
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("tumor", "tumor");
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("brain", "brain");
    this->EditorNode =
      vtkKSDLSegmentEditorNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentEditorNode", "Editor"));
    this->EditorNode->SetAndObserveSegmentationNode(this->SegmentationNode);
    this->EditorNode->SetAndObserveSourceVolumeNode(this->Volume);
    this->EditorNode->SetSelectedSegmentID("tumor");

    this->Host = new TestHost();
    this->Host->Logic->SetSegmentEditorNode(this->EditorNode);
    this->Router = new EventRouter(this->interactor(), this->red());
  }

  void cleanup()
  {
    delete this->Router;
    this->Router = nullptr;
    qTarnelApplication::application()->setLayoutManager(nullptr);
    delete this->LayoutManager;
    this->LayoutManager = nullptr;
    delete this->Viewport;
    this->Viewport = nullptr;
    delete this->Host;
    this->Host = nullptr;
  }

  void testNamesAndDefaults()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    QScopedPointer<qTarnelSegmentEditorEraseEffect> erase(this->makeEffect<qTarnelSegmentEditorEraseEffect>());
    QCOMPARE(paint->name(), QString("Paint"));
    QCOMPARE(erase->name(), QString("Erase"));
    QVERIFY(!paint->icon().isNull());
    QVERIFY(!erase->icon().isNull());
    QVERIFY(paint->helpText().startsWith("<html>Paint with a round brush"));
    QVERIFY(erase->helpText().startsWith("<html>Erase from current segment"));
    // No line of the help text (the text between line breaks and paragraph
    // starts) is a lone full stop.
    for (const QString& text :
      { paint->helpText(), erase->helpText(), qTarnelSegmentEditorScissorsEffect().helpText() })
    {
      const QStringList lines = QString(text).remove("<html>").split(QRegularExpression("<br>|<p>|<ul[^>]*>|<li>"));
      for (const QString& line : lines)
      {
        QVERIFY2(line.trimmed() != ".", qPrintable(text));
      }
    }
    QVERIFY(qTarnelSegmentEditorPaintEffect().showEffectCursorInThreeDView());
    // Once active, the 3D cursor follows "EditIn3DViews".
    QVERIFY(!paint->showEffectCursorInThreeDView());
    QScopedPointer<qTarnelSegmentEditorAbstractEffect> clone(erase->clone());
    QCOMPARE(clone->name(), QString("Erase"));
    QVERIFY(qobject_cast<qTarnelSegmentEditorEraseEffect*>(clone.data()));
    QCOMPARE(paint->doubleParameter("BrushMaximumAbsoluteDiameter"), 100.0);
    QCOMPARE(paint->doubleParameter("BrushRelativeDiameter"), 3.0);
    QCOMPARE(paint->integerParameter("BrushPixelMode"), 0);
    // Brush parameters are common, the erase-all option is the Erase effect's.
    erase->setCommonParameter("BrushAbsoluteDiameter", 7.0);
    QCOMPARE(paint->doubleParameter("BrushAbsoluteDiameter"), 7.0);
    erase->setParameter("EraseAllSegments", 1);
    QVERIFY(this->EditorNode->GetAttribute("Erase.EraseAllSegments"));
    QVERIFY(!this->EditorNode->GetAttribute("Paint.EraseAllSegments") ||
            QString(this->EditorNode->GetAttribute("Paint.EraseAllSegments")) == "0");
    this->Router->Effect = nullptr;
  }

  void testPaintStroke()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    // A drag of 1, 3 and 7 voxel moves, then down the other axis.
    const QList<QPoint> path{ { 60, 100 }, { 61, 100 }, { 64, 100 }, { 71, 100 }, { 71, 104 } };
    this->stroke(path);
    const QSet<Voxel> expected = this->brushVoxels(path);
    const QSet<Voxel> painted = this->segmentVoxels("tumor");
    QCOMPARE(painted.size(), expected.size());
    QCOMPARE(painted, expected);
    QVERIFY(this->Router->Consumed >= 2); // press and release
    QCOMPARE(this->Host->UndoStates, 1);

    // The other segment is untouched; undo restores the empty segment.
    QVERIFY(this->segmentVoxels("brain").isEmpty());
    QVERIFY(this->Host->Logic->Undo());
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    QVERIFY(this->Host->Logic->Redo());
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    this->Router->Effect = nullptr;
  }

  void testEraseStroke_data()
  {
    QTest::addColumn<int>("eraseAll");
    QTest::newRow("selected segment") << 0;
    QTest::newRow("all segments") << 1;
  }

  void testEraseStroke()
  {
    QFETCH(int, eraseAll);
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    const QList<QPoint> tumorPath{ { 80, 80 }, { 90, 80 } };
    this->stroke(tumorPath);
    this->EditorNode->SetSelectedSegmentID("brain");
    const QList<QPoint> brainPath{ { 80, 90 }, { 90, 90 } };
    this->stroke(brainPath);
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels(tumorPath));
    QCOMPARE(this->segmentVoxels("brain"), this->brushVoxels(brainPath));
    this->Router->Effect = nullptr;
    paint->deactivate();

    // Erase across both strokes with the brain segment selected.
    QScopedPointer<qTarnelSegmentEditorEraseEffect> erase(this->makeEffect<qTarnelSegmentEditorEraseEffect>());
    erase->setParameter("EraseAllSegments", eraseAll);
    const QList<QPoint> erasePath{ { 85, 78 }, { 85, 92 } };
    this->stroke(erasePath);
    const QSet<Voxel> erased = this->brushVoxels(erasePath);
    QCOMPARE(this->segmentVoxels("brain"), this->brushVoxels(brainPath) - erased);
    QCOMPARE(this->segmentVoxels("tumor"),
      eraseAll ? this->brushVoxels(tumorPath) - erased : this->brushVoxels(tumorPath));
    // Erasing never changes the selected segment.
    QCOMPARE(QString(this->EditorNode->GetSelectedSegmentID()), QString("brain"));
    this->Router->Effect = nullptr;
  }

  void testPixelModeAndImmediatePaint()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    paint->setCommonParameter("BrushPixelMode", 1);
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(30, 40));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(30, 40));
    // Applied at once, before the release: exactly one voxel.
    QCOMPARE(this->segmentVoxels("tumor"), QSet<Voxel>({ Voxel{ 30, 40, 1 } }));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(30, 40));
    QCOMPARE(this->segmentVoxels("tumor").size(), 1);

    // Pixel-mode erase removes the voxel under the cursor.
    this->Router->Effect = nullptr;
    paint->deactivate();
    QScopedPointer<qTarnelSegmentEditorEraseEffect> erase(this->makeEffect<qTarnelSegmentEditorEraseEffect>());
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(30, 40));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(30, 40));
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    this->Router->Effect = nullptr;
    erase->deactivate();

    // Without delayed paint each point is written as it is added.
    paint->activate();
    this->Router->Effect = paint.data();
    paint->setCommonParameter("BrushPixelMode", 0);
    paint->setDelayedPaint(false);
    QVERIFY(!paint->delayedPaint());
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(50, 50));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(50, 50));
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels({ { 50, 50 } }));
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(53, 50));
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels({ { 50, 50 }, { 53, 50 } }));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(53, 50));
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels({ { 50, 50 }, { 53, 50 } }));
    this->Router->Effect = nullptr;
  }

  void testEventsNotConsumed()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    // A press with a modifier starts no stroke; moves are never consumed.
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(40, 40));
    QCOMPARE(this->Router->Consumed, 0);
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(40, 40), /*shift*/ true);
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(40, 40));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(40, 40), false, /*control*/ true);
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(40, 40));
    QCOMPARE(this->Router->Consumed, 0);
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    // Other keys and key releases are the view's.
    this->sendEvent(vtkCommand::KeyPressEvent, this->viewPositionOf(40, 40), false, false, "a");
    this->sendEvent(vtkCommand::KeyReleaseEvent, this->viewPositionOf(40, 40), false, false, "plus");
    this->sendEvent(vtkCommand::MouseWheelForwardEvent, this->viewPositionOf(40, 40));
    QCOMPARE(this->Router->Consumed, 0);
    QCOMPARE(paint->doubleParameter("BrushAbsoluteDiameter"), 5.0);
    this->Router->Effect = nullptr;
  }

  void testBrushSize_data()
  {
    QTest::addColumn<int>("eventId");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("factor");
    QTest::newRow("shift wheel forward") << int(vtkCommand::MouseWheelForwardEvent) << true << QString() << 1.2;
    QTest::newRow("shift wheel backward") << int(vtkCommand::MouseWheelBackwardEvent) << true << QString() << 0.8;
    QTest::newRow("plus") << int(vtkCommand::KeyPressEvent) << false << QString("plus") << 1.2;
    QTest::newRow("equal") << int(vtkCommand::KeyPressEvent) << false << QString("equal") << 1.2;
    QTest::newRow("minus") << int(vtkCommand::KeyPressEvent) << false << QString("minus") << 0.8;
    QTest::newRow("underscore with shift") << int(vtkCommand::KeyPressEvent) << true << QString("underscore") << 0.8;
  }

  void testBrushSize()
  {
    QFETCH(int, eventId);
    QFETCH(bool, shift);
    QFETCH(QString, key);
    QFETCH(double, factor);
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    const QByteArray keySym = key.toUtf8();
    this->sendEvent(eventId, this->viewPositionOf(40, 40), shift, false, key.isEmpty() ? nullptr : keySym.constData());
    QCOMPARE(this->Router->Consumed, 1);
    QVERIFY(std::fabs(paint->doubleParameter("BrushAbsoluteDiameter") - 5.0 * factor) < 1e-4);
    // In relative mode the relative diameter is scaled.
    paint->setCommonParameter("BrushDiameterIsRelative", 1);
    this->sendEvent(eventId, this->viewPositionOf(40, 40), shift, false, key.isEmpty() ? nullptr : keySym.constData());
    QVERIFY(std::fabs(paint->doubleParameter("BrushRelativeDiameter") - 3.0 * factor) < 1e-4);
    this->Router->Effect = nullptr;
  }

  void testRelativeDiameter()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    paint->setCommonParameter("BrushDiameterIsRelative", 1);
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(40, 40));
    // 3 % of the view height at one millimetre per pixel.
    const int height = this->red()->sliceView()->renderWindow()->GetSize()[1];
    QVERIFY(std::fabs(paint->doubleParameter("BrushAbsoluteDiameter") - 0.03 * height) < 1e-3);
    // A change below 1 % is not written.
    paint->setCommonParameter("BrushAbsoluteDiameter", 0.03 * height * 1.005);
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(41, 40));
    QVERIFY(std::fabs(paint->doubleParameter("BrushAbsoluteDiameter") - 0.03 * height * 1.005) < 1e-3);
    this->Router->Effect = nullptr;
  }

  void testReferenceGeometryAndPanel()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    bool updated = false;
    this->Host->updateVolume(this->Host->Logic->GetReferenceGeometryImage(), updated);
    QVERIFY(updated);
    paint->referenceGeometryChanged();
    // 181 x 217 x 3 voxels of 1 mm.
    QCOMPARE(paint->doubleParameter("BrushMinimumAbsoluteDiameter"), 0.5);
    QCOMPARE(paint->doubleParameter("BrushMaximumAbsoluteDiameter"), 108.5);
    QCOMPARE(paint->doubleParameter("BrushAbsoluteDiameter"), 25.0);

    // The check boxes follow the parameters and write them back.
    QCheckBox* sphere = paint->optionsFrame()->findChild<QCheckBox*>("BrushSphereCheckbox");
    QCheckBox* smudge = paint->optionsFrame()->findChild<QCheckBox*>("ColorSmudgeCheckbox");
    QVERIFY(sphere && smudge);
    paint->setCommonParameter("BrushSphere", 1);
    paint->updateGUIFromKSDL();
    QVERIFY(sphere->isChecked());
    smudge->click();
    QCOMPARE(paint->integerParameter("ColorSmudge"), 1);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Paint.ColorSmudge")), QString("1"));
    this->Router->Effect = nullptr;
  }

  void testSphereBrushAcrossSlices()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    paint->setCommonParameter("BrushSphere", 1);
    this->stroke({ { 100, 100 } });
    // A 5 mm sphere on the three slices: every centre within sqrt(5) mm of
    // the point is painted, none at sqrt(8) mm or more (the faceted sphere
    // may or may not reach the centres sqrt(6) mm away).
    const QSet<Voxel> painted = this->segmentVoxels("tumor");
    int inner = 0;
    for (int dk = -1; dk <= 1; ++dk)
      for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di)
          if (di * di + dj * dj + dk * dk <= 5)
          {
            ++inner;
            const Voxel voxel{ 100 + di, 100 + dj, 1 + dk };
            QVERIFY2(painted.contains(voxel),
              qPrintable(QString("voxel %1 %2 %3 missing").arg(100 + di).arg(100 + dj).arg(1 + dk)));
          }
    for (const Voxel& v : painted)
    {
      const int d2 = (v.I - 100) * (v.I - 100) + (v.J - 100) * (v.J - 100) + (v.K - 1) * (v.K - 1);
      QVERIFY2(d2 <= 6, qPrintable(QString("voxel %1 %2 %3 outside the brush").arg(v.I).arg(v.J).arg(v.K)));
    }
    QVERIFY(painted.size() >= inner);
    // Slices 0 and 2 are painted too, unlike with the cylinder brush.
    const Voxel below{ 100, 100, 0 }, above{ 100, 100, 2 };
    QVERIFY(painted.contains(below) && painted.contains(above));
    // Nothing is painted outside the volume's three slices.
    for (const Voxel& v : painted)
    {
      QVERIFY(v.K >= 0 && v.K <= 2);
    }
    this->Router->Effect = nullptr;
  }

  void testHiddenSegmentMadeVisible()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    // A remembered Yes: no dialog, the segment is shown and the stroke paints.
    QSettings().setValue("Segmentations/ConfirmEditHiddenSegment", int(QMessageBox::Yes));
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    displayNode->SetSegmentVisibility("tumor", false);
    this->stroke({ { 60, 60 }, { 62, 60 } });
    QVERIFY(displayNode->GetSegmentVisibility("tumor"));
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels({ { 60, 60 }, { 62, 60 } }));
    QSettings().remove("Segmentations/ConfirmEditHiddenSegment");
    this->Router->Effect = nullptr;
  }

  void testBrushPipelines()
  {
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(this->red());
    QVERIFY(renderer);
    // The effect's actors: outlines drawn with a 2D poly data mapper.
    auto outlineActors = [renderer]() {
      int count = 0;
      vtkPropCollection* props = renderer->GetViewProps();
      for (int n = 0; n < props->GetNumberOfItems(); ++n)
      {
        vtkActor2D* actor = vtkActor2D::SafeDownCast(props->GetItemAsObject(n));
        count += actor && vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper()) ? 1 : 0;
      }
      return count;
    };
    const int propsBefore = outlineActors();
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    // Activation gives the view showing the segmentation a brush and a
    // feedback actor; the brush is hidden until a brush model exists.
    QCOMPARE(outlineActors(), propsBefore + 2);
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(40, 40));
    QCOMPARE(outlineActors(), propsBefore + 2);
    this->settle();
    // The stroke is applied: the pipelines are gone until the next move.
    this->stroke({ { 40, 40 }, { 42, 40 } });
    QCOMPARE(outlineActors(), propsBefore);
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(44, 40));
    QCOMPARE(outlineActors(), propsBefore + 2);
    this->settle();
    // A segmentation no longer displayable in the view drops its pipeline.
    this->SegmentationNode->GetDisplayNode()->AddViewNodeID("vtkKSDLViewNodeNone");
    paint->updateGUIFromKSDL();
    QCOMPARE(outlineActors(), propsBefore);
    this->SegmentationNode->GetDisplayNode()->RemoveAllViewNodeIDs();
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(45, 40));
    QCOMPARE(outlineActors(), propsBefore + 2);
    paint->deactivate();
    QCOMPARE(outlineActors(), propsBefore);
    this->Router->Effect = nullptr;
  }

  void testPixelModeHidesBrush()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(40, 40));
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(this->red());
    auto visibleBrushActors = [renderer]() {
      int visible = 0;
      vtkPropCollection* props = renderer->GetViewProps();
      for (int n = 0; n < props->GetNumberOfItems(); ++n)
      {
        vtkActor2D* actor = vtkActor2D::SafeDownCast(props->GetItemAsObject(n));
        visible += actor && actor->GetVisibility() && vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper()) ? 1 : 0;
      }
      return visible;
    };
    const int withBrush = visibleBrushActors();
    QVERIFY(withBrush >= 1);
    paint->setCommonParameter("BrushPixelMode", 1);
    paint->updateGUIFromKSDL();
    QCOMPARE(visibleBrushActors(), withBrush - 1);
    this->Router->Effect = nullptr;
  }

  /// An L-shaped outline with edges half-way between voxel centres, and a
  /// triangle whose slanted edge passes no voxel centre.
  static QList<QPointF> lShape()
  {
    return { { 40.5, 50.5 }, { 60.5, 50.5 }, { 60.5, 55.5 }, { 47.5, 55.5 }, { 47.5, 70.5 }, { 40.5, 70.5 } };
  }
  static QList<QPointF> triangle() { return { { 80.5, 80.5 }, { 90.5, 80.5 }, { 80.5, 100.5 } }; }

  void testScissorsFillInsideOneSlice_data()
  {
    QTest::addColumn<QString>("shapeName");
    QTest::newRow("L shape") << "L";
    QTest::newRow("triangle") << "triangle";
  }

  void testScissorsFillInsideOneSlice()
  {
    QFETCH(QString, shapeName);
    this->setViewScale(2);
    QScopedPointer<qTarnelSegmentEditorScissorsEffect> scissors(this->makeEffect<qTarnelSegmentEditorScissorsEffect>());
    QCOMPARE(scissors->parameter("Operation"), QString("EraseInside"));
    QCOMPARE(scissors->parameter("Shape"), QString("FreeForm"));
    QCOMPARE(scissors->parameter("SliceCutMode"), QString("Unlimited"));
    scissors->setParameter("Operation", QString("FillInside"));
    scissors->setParameter("SliceCutMode", QString("Symmetric"));
    const QList<QPointF> polygon = shapeName == "L" ? lShape() : triangle();
    this->drawOutline(polygon);
    // Depth 0: exactly the enclosed voxels of the shown slice.
    const QSet<Voxel> expected = enclosedVoxels(polygon, { 1 });
    QVERIFY(expected.size() > 20);
    const QSet<Voxel> filled = this->segmentVoxels("tumor");
    QCOMPARE(filled.size(), expected.size());
    QCOMPARE(filled, expected);
    QCOMPARE(this->Host->UndoStates, 1);
    this->Router->Effect = nullptr;
  }

  void testScissorsThroughAllSlices()
  {
    this->setViewScale(2);
    QScopedPointer<qTarnelSegmentEditorScissorsEffect> scissors(this->makeEffect<qTarnelSegmentEditorScissorsEffect>());
    scissors->setParameter("Operation", QString("FillInside"));
    this->drawOutline(lShape());
    QCOMPARE(this->segmentVoxels("tumor"), enclosedVoxels(lShape(), { 0, 1, 2 }));

    // Erase inside a rectangle drawn from corner to corner, on every slice.
    scissors->setParameter("Operation", QString("EraseInside"));
    scissors->setParameter("Shape", QString("Rectangle"));
    const QList<QPointF> rectangle{ { 38.5, 52.5 }, { 44.5, 52.5 }, { 44.5, 60.5 }, { 38.5, 60.5 } };
    this->drawOutline({ rectangle[0], rectangle[2] });
    QCOMPARE(this->segmentVoxels("tumor"),
      enclosedVoxels(lShape(), { 0, 1, 2 }) - enclosedVoxels(rectangle, { 0, 1, 2 }));

    // Erase outside a centred rectangle keeps only what it encloses.
    scissors->setParameter("Operation", QString("EraseOutside"));
    scissors->setParameter("ShapeDrawCentered", 1);
    const QList<QPointF> centred{ { 43.5, 48.5 }, { 53.5, 48.5 }, { 53.5, 58.5 }, { 43.5, 58.5 } };
    this->drawOutline({ { 48.5, 53.5 }, { 53.5, 58.5 } });
    QCOMPARE(this->segmentVoxels("tumor"),
      (enclosedVoxels(lShape(), { 0, 1, 2 }) - enclosedVoxels(rectangle, { 0, 1, 2 })) &
        enclosedVoxels(centred, { 0, 1, 2 }));
    this->Router->Effect = nullptr;
  }

  void testScissorsSliceSides()
  {
    this->setViewScale(2);
    QScopedPointer<qTarnelSegmentEditorScissorsEffect> scissors(this->makeEffect<qTarnelSegmentEditorScissorsEffect>());
    scissors->setParameter("Operation", QString("FillInside"));
    scissors->setParameter("Shape", QString("Rectangle"));
    const QList<QPointF> rectangle{ { 60.5, 60.5 }, { 70.5, 60.5 }, { 70.5, 66.5 }, { 60.5, 66.5 } };
    // The shown slice and the side of the plane its normal points to.
    scissors->setParameter("SliceCutMode", QString("Positive"));
    this->drawOutline({ rectangle[0], rectangle[2] });
    QCOMPARE(this->segmentVoxels("tumor"), enclosedVoxels(rectangle, { 1, 2 }));
    // Fill outside in the negative half: slice 2 keeps only the rectangle,
    // slices 0 and 1 are filled outside it.
    this->EditorNode->SetSelectedSegmentID("brain");
    scissors->setParameter("Operation", QString("FillOutside"));
    scissors->setParameter("SliceCutMode", QString("Negative"));
    this->drawOutline({ rectangle[0], rectangle[2] });
    const QSet<Voxel> all01 = enclosedVoxels({ { -1, -1 }, { 181, -1 }, { 181, 217 }, { -1, 217 } }, { 0, 1 });
    QCOMPARE(this->segmentVoxels("brain"), all01 - enclosedVoxels(rectangle, { 0, 1 }));
    this->Router->Effect = nullptr;
  }

  void testScissorsVisibleSegmentsAndEvents()
  {
    this->setViewScale(2);
    QScopedPointer<qTarnelSegmentEditorScissorsEffect> scissors(this->makeEffect<qTarnelSegmentEditorScissorsEffect>());
    scissors->setParameter("Operation", QString("FillInside"));
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);
    this->drawOutline(lShape());
    this->EditorNode->SetSelectedSegmentID("brain");
    this->drawOutline(triangle());
    this->EditorNode->SetSelectedSegmentID("tumor");

    // A press with a modifier is the view's; a click without a move applies
    // nothing but is consumed.
    const int consumed = this->Router->Consumed;
    scissors->setParameter("Operation", QString("EraseInside"));
    this->drawOutline(lShape(), /*shift*/ true);
    QCOMPARE(this->Router->Consumed, consumed);
    this->drawOutline({ { 45, 60 } });
    QCOMPARE(this->Router->Consumed, consumed + 2);
    QCOMPARE(this->segmentVoxels("tumor"), enclosedVoxels(lShape(), { 0, 1, 2 }));
    QCOMPARE(this->Host->UndoStates, 2);

    // Erasing in every visible segment; the selection is kept.
    scissors->setParameter("ApplyToAllVisibleSegments", 1);
    const QList<QPointF> band{ { 30.5, 60.5 }, { 100.5, 60.5 }, { 100.5, 90.5 }, { 30.5, 90.5 } };
    this->drawOutline(band);
    QCOMPARE(this->segmentVoxels("tumor"), enclosedVoxels(lShape(), { 0, 1, 2 }) - enclosedVoxels(band, { 0, 1, 2 }));
    QCOMPARE(this->segmentVoxels("brain"), enclosedVoxels(triangle(), { 0, 1, 2 }) - enclosedVoxels(band, { 0, 1, 2 }));
    QCOMPARE(QString(this->EditorNode->GetSelectedSegmentID()), QString("tumor"));

    // The brush model can be written for inspection.
    QTemporaryDir folder;
    qTarnelSegmentEditorScissorsEffect::setDebugOutputFolder(folder.path());
    this->drawOutline(lShape());
    qTarnelSegmentEditorScissorsEffect::setDebugOutputFolder(QString());
    QVERIFY(QFile::exists(folder.path() + "/DebugScissorBrush.vtp"));
    // Deactivation removes the outline actors from the view.
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(this->red());
    const int props = renderer->GetViewProps()->GetNumberOfItems();
    scissors->deactivate();
    QCOMPARE(renderer->GetViewProps()->GetNumberOfItems(), props - 2);
    this->Router->Effect = nullptr;
  }

  void testColorSmudge()
  {
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    this->EditorNode->SetSelectedSegmentID("brain");
    const QList<QPoint> brainPath{ { 50, 50 }, { 58, 50 } };
    this->stroke(brainPath);
    this->EditorNode->SetSelectedSegmentID("tumor");
    const QList<QPoint> tumorPath{ { 90, 90 }, { 96, 90 } };
    this->stroke(tumorPath);
    this->settle();
    paint->setParameter("ColorSmudge", 1);

    // Starting inside another segment selects it and adds to it.
    const QList<QPoint> fromBrain{ { 54, 50 }, { 54, 58 } };
    this->stroke(fromBrain);
    QCOMPARE(QString(this->EditorNode->GetSelectedSegmentID()), QString("brain"));
    QCOMPARE(this->segmentVoxels("brain"), this->brushVoxels(brainPath) + this->brushVoxels(fromBrain));
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels(tumorPath));
    this->settle();

    // Starting where no segment is shown erases from the selected segment.
    const QList<QPoint> fromEmpty{ { 54, 64 }, { 54, 52 } };
    this->stroke(fromEmpty);
    QCOMPARE(QString(this->EditorNode->GetSelectedSegmentID()), QString("brain"));
    QCOMPARE(this->segmentVoxels("brain"),
      (this->brushVoxels(brainPath) + this->brushVoxels(fromBrain)) - this->brushVoxels(fromEmpty));
    this->Router->Effect = nullptr;
  }

  void testThreeDViews()
  {
    this->LayoutManager->setLayout(vtkKSDL::LayoutConventionalView);
    this->settle();
    qKSDLThreeDWidget* threeD = this->LayoutManager->threeDWidget(0);
    QVERIFY(threeD);
    vtkRenderWindowInteractor* interactor = threeD->threeDView()->interactor();
    QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
    // The 3D view shows the brush too (a pipeline with its two actors).
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(threeD);
    QVERIFY(renderer);
    QCOMPARE(renderer->GetViewProps()->GetNumberOfItems() >= 2, true);
    // Without "Edit in 3D views" the view rotates: nothing is consumed.
    interactor->SetEventInformation(100, 100, 0, 0);
    QVERIFY(!paint->processInteractionEvents(interactor, vtkCommand::LeftButtonPressEvent, threeD));
    QVERIFY(!paint->processInteractionEvents(interactor, vtkCommand::KeyPressEvent, threeD));
    // With it, a press that picks no surface starts no stroke either.
    paint->setCommonParameter("EditIn3DViews", 1);
    paint->updateGUIFromKSDL();
    QVERIFY(paint->showEffectCursorInThreeDView());
    QVERIFY(!paint->processInteractionEvents(interactor, vtkCommand::LeftButtonPressEvent, threeD));
    QVERIFY(!paint->processInteractionEvents(interactor, vtkCommand::LeftButtonReleaseEvent, threeD));
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    // Brush resizing works in 3D views as in slice views.
    interactor->SetKeySym("plus");
    QVERIFY(paint->processInteractionEvents(interactor, vtkCommand::KeyPressEvent, threeD));
    QVERIFY(std::fabs(paint->doubleParameter("BrushAbsoluteDiameter") - 6.0) < 1e-4);
    paint->deactivate();
    this->Router->Effect = nullptr;
  }

  void testLogicalOperatorsKeepModifierSegment_data()
  {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("maskMode");
    QTest::addColumn<bool>("adds");
    const int everywhere = vtkKSDLSegmentEditorNode::PaintAllowedEverywhere;
    const int outside = vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments;
    QTest::newRow("add") << "UNION" << everywhere << true;
    QTest::newRow("add, outside all segments") << "UNION" << outside << true;
    QTest::newRow("copy") << "COPY" << everywhere << false;
    QTest::newRow("copy, outside all segments") << "COPY" << outside << false;
  }

  void testLogicalOperatorsKeepModifierSegment()
  {
    // Add and Copy combine the selected segment with another one, which
    // keeps its voxels whatever the masking ("overwrite all" here).
    QFETCH(QString, operation);
    QFETCH(int, maskMode);
    QFETCH(bool, adds);
    this->addBox("tumor", 30, 39, 30, 39, 1, 1);
    this->addBox("brain", 60, 74, 60, 69, 0, 1);
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("skull", "skull");
    this->addBox("skull", 100, 104, 100, 104, 1, 1);
    const QSet<Voxel> tumor = boxVoxels(30, 39, 30, 39, 1, 1);
    const QSet<Voxel> brain = boxVoxels(60, 74, 60, 69, 0, 1);
    QCOMPARE(this->segmentVoxels("brain"), brain);
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteAllSegments);
    this->EditorNode->SetMaskMode(maskMode);

    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("LogicalOperators.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Logical operators"));
    choose(effect.data(), "LogicalOperation", operation);
    choose(effect.data(), "LogicalModifierSegment", "brain");
    apply(effect.data(), "LogicaloperatorsApplyButton");
    QCOMPARE(this->Host->UndoStates, 1);
    QCOMPARE(this->segmentVoxels("tumor"), adds ? tumor + brain : brain);
    QCOMPARE(this->segmentVoxels("brain"), brain);
    QCOMPARE(this->segmentVoxels("skull"), boxVoxels(100, 104, 100, 104, 1, 1));

    // Subtracting it again leaves it as it was too.
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedEverywhere);
    choose(effect.data(), "LogicalOperation", "SUBTRACT");
    apply(effect.data(), "LogicaloperatorsApplyButton");
    QCOMPARE(this->segmentVoxels("tumor"), adds ? tumor : QSet<Voxel>());
    QCOMPARE(this->segmentVoxels("brain"), brain);
    effect->deactivate();
  }

  /// The voxels within \a margin mm of \a voxels (grown), or those of
  /// \a voxels farther than -margin mm from every other voxel (shrunk), with
  /// voxels of the given size, by comparing voxel centres.
  static QSet<Voxel> marginVoxels(const QSet<Voxel>& voxels, double margin, const double spacing[3])
  {
    const double distance = std::abs(margin);
    const int r[3] = { int(distance / spacing[0]), int(distance / spacing[1]), int(distance / spacing[2]) };
    auto within = [&](int di, int dj, int dk) {
      const double x = di * spacing[0], y = dj * spacing[1], z = dk * spacing[2];
      return x * x + y * y + z * z <= distance * distance + 1e-9;
    };
    QSet<Voxel> result;
    for (const Voxel& v : voxels)
    {
      bool keep = true;
      for (int dk = -r[2]; dk <= r[2]; ++dk)
        for (int dj = -r[1]; dj <= r[1]; ++dj)
          for (int di = -r[0]; di <= r[0]; ++di)
          {
            if (!within(di, dj, dk))
            {
              continue;
            }
            const Voxel w{ v.I + di, v.J + dj, v.K + dk };
            if (margin > 0)
            {
              result.insert(w);
            }
            else if (!voxels.contains(w))
            {
              keep = false;
            }
          }
      if (margin < 0 && keep)
      {
        result.insert(v);
      }
    }
    return result;
  }

  void testMarginByDistance_data()
  {
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("count");
    // A 2 x 2 x 3 mm grid, the segment a 7 x 7 square of one slice and one
    // voxel beside it. 3 mm reach the 8 voxels around in the slice (the
    // diagonal ones 2.8 mm away) and the voxel above and below (not those
    // diagonally above, 3.6 mm away).
    QTest::newRow("grow 3 mm") << 3.0 << (81 + 9) + 2 * (49 + 1);
    QTest::newRow("grow 1 mm: less than a voxel") << 1.0 << 50;
    QTest::newRow("grow 4.5 mm") << 4.5 << -1;
    QTest::newRow("shrink 2 mm") << -2.0 << 25;
    QTest::newRow("shrink 3 mm: the slices above and below are outside") << -3.0 << 0;
    QTest::newRow("shrink 1 mm: less than a voxel") << -1.0 << 50;
  }

  void testMarginByDistance()
  {
    // The margin is a distance: growing adds the voxels whose centres lie
    // within it, shrinking removes those within it of the outside, each axis
    // with its own voxel size.
    QFETCH(double, margin);
    QFETCH(int, count);
    const double spacing[3] = { 2.0, 2.0, 3.0 };
    this->Volume->SetSpacing(spacing);
    this->addBox("tumor", 40, 46, 40, 46, 1, 1);
    this->addBox("tumor", 60, 60, 60, 60, 1, 1);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QCOMPARE(before.size(), 50);

    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Margin.py"));
    QVERIFY(effect);
    QDoubleSpinBox* size = effect->optionsFrame()->findChild<QDoubleSpinBox*>("MarginSize");
    QVERIFY(size);
    size->setValue(margin);
    apply(effect.data(), "MarginApplyButton");
    const QSet<Voxel> expected = marginVoxels(before, margin, spacing);
    if (count >= 0)
    {
      QCOMPARE(expected.size(), count);
    }
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    effect->deactivate();
  }

  /// Replaces the volume's voxels by \a image (the volume's axes, 1 mm
  /// voxels from the origin unless \a spacing), before any segment is edited.
  void useVolume(vtkImageData* image, const double spacing[3] = nullptr)
  {
    const double unit[3] = { 1.0, 1.0, 1.0 };
    this->Volume->SetAndObserveImageData(image);
    this->Volume->SetSpacing(spacing ? spacing : unit);
    this->Volume->SetOrigin(0.0, 0.0, 0.0);
  }

  static vtkSmartPointer<vtkImageData> phantom(int nx, int ny, int nz, std::function<double(int, int, int)> value)
  {
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          image->SetScalarComponentFromDouble(i, j, k, 0, value(i, j, k));
    return image;
  }

  /// Shows slice k of the volume in the Red view.
  void showSlice(int k)
  {
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    const double ijk[4] = { 0.0, 0.0, double(k), 1.0 };
    double ras[4];
    ijkToRas->MultiplyPoint(ijk, ras);
    this->red()->sliceLogic()->GetSliceNode()->JumpSliceByOffsetting(ras[0], ras[1], ras[2]);
    this->settle();
  }

  int actors2D()
  {
    return qTarnelSegmentEditorAbstractEffect::renderer(this->red())->GetActors2D()->GetNumberOfItems();
  }

  void testSmoothingKernel_data()
  {
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("kernel");
    // The odd number of voxels nearest size / spacing, ties up.
    const int onMillimetre[] = { 1, 3, 3, 5, 5, 7, 7 };
    const int onPointSeven[] = { 1, 3, 5, 5, 7, 9, 11 };
    for (int size = 1; size <= 7; ++size)
    {
      QTest::newRow(qPrintable(QString("%1 mm on 1 mm").arg(size))) << double(size) << 1.0 << onMillimetre[size - 1];
      QTest::newRow(qPrintable(QString("%1 mm on 0.7 mm").arg(size))) << double(size) << 0.7 << onPointSeven[size - 1];
    }
  }

  void testSmoothingKernel()
  {
    // The median of the expected kernel, counted voxel by voxel (the slices
    // are 10 mm apart: the kernel is one voxel across them).
    QFETCH(double, size);
    QFETCH(double, spacing);
    QFETCH(int, kernel);
    const double spacings[3] = { spacing, spacing, 10.0 };
    this->Volume->SetSpacing(spacings);
    this->addBox("tumor", 40, 55, 40, 52, 1, 1);
    this->addBox("tumor", 56, 70, 46, 46, 1, 1);
    this->addBox("tumor", 80, 80, 80, 80, 1, 1);
    this->addBox("tumor", 30, 33, 60, 61, 1, 1);
    this->addBox("tumor", 44, 47, 53, 55, 1, 1);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QSet<Voxel> expected;
    const int half = kernel / 2;
    for (int j = 20; j < 100; ++j)
      for (int i = 20; i < 100; ++i)
      {
        int count = 0;
        for (int dj = -half; dj <= half; ++dj)
          for (int di = -half; di <= half; ++di)
            count += before.contains({ i + di, j + dj, 1 }) ? 1 : 0;
        if (2 * count > kernel * kernel)
        {
          expected.insert({ i, j, 1 });
        }
      }
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Smoothing.py"));
    QVERIFY(effect);
    choose(effect.data(), "SmoothingMethod", "MEDIAN");
    effect->optionsFrame()->findChild<QDoubleSpinBox*>("SmoothingKernelSize")->setValue(size);
    QLabel* note = effect->optionsFrame()->findChild<QLabel*>("SmoothingKernelVoxels");
    QVERIFY(note);
    if (kernel == 1)
    {
      QVERIFY2(note->text().contains("changes nothing"), qPrintable(note->text()));
    }
    else
    {
      QCOMPARE(note->text(), QString("Kernel: %1 x %1 x 1 voxels.").arg(kernel));
    }
    apply(effect.data(), "SmoothingApplyButton");
    QCOMPARE(this->segmentVoxels("tumor"), kernel == 1 ? before : expected);
    effect->deactivate();
  }

  void testDrawFillsPolygon()
  {
    // Clicked corners (with the view at 4 pixels per mm, on quarter voxels),
    // then Return: exactly the voxels of the slice whose centres lie inside.
    this->setViewScale(4);
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Draw.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Draw"));
    this->Router->Effect = effect.data();
    // The outline is shown while it is drawn; a right click drops it.
    const int actors = this->actors2D();
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionAt(100, 100));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionAt(110, 100));
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionAt(110, 110));
    QCOMPARE(this->actors2D(), actors + 1);
    this->sendEvent(vtkCommand::RightButtonPressEvent, this->viewPositionAt(110, 110));
    QCOMPARE(this->actors2D(), actors);
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    QCOMPARE(this->Host->UndoStates, 0);

    const QList<QPointF> polygon{ { 40.25, 50.75 }, { 70.75, 45.25 }, { 80.25, 80.75 }, { 55.5, 62.25 },
      { 45.75, 85.25 } };
    for (const QPointF& corner : polygon)
    {
      this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionAt(corner.x(), corner.y()));
      this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionAt(corner.x(), corner.y()));
      this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionAt(corner.x(), corner.y()));
    }
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    this->sendEvent(vtkCommand::KeyPressEvent, this->viewPositionAt(45.75, 85.25), false, false, "Return");
    const QSet<Voxel> expected = enclosedVoxels(polygon, { 1 });
    QVERIFY(expected.size() > 500);
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    QCOMPARE(this->Host->UndoStates, 1);

    // A double click fills an outline too.
    const QList<QPointF> triangle{ { 100.25, 100.25 }, { 110.25, 100.25 }, { 110.25, 110.25 } };
    for (const QPointF& corner : triangle)
    {
      this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionAt(corner.x(), corner.y()));
    }
    this->sendEvent(vtkCommand::LeftButtonDoubleClickEvent, this->viewPositionAt(110.25, 110.25));
    QCOMPARE(this->segmentVoxels("tumor"), expected + enclosedVoxels(triangle, { 1 }));

    // Undo takes the last outline out, then the first.
    QVERIFY(this->Host->Logic->Undo());
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    QVERIFY(this->Host->Logic->Undo());
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    effect->deactivate();
    this->Router->Effect = nullptr;
  }

  void testDrawUnderTransform()
  {
    // The segmentation moved 12 voxels along the volume's first axis: an
    // outline clicked 12 voxels further that way fills, in the segmentation's
    // own place, the voxels the outline encloses without the move.
    this->setViewScale(4);
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    vtkNew<vtkMatrix4x4> shift;
    for (int row = 0; row < 3; ++row)
    {
      shift->SetElement(row, 3, 12.0 * ijkToRas->GetElement(row, 0));
    }
    vtkKSDLLinearTransformNode* transform =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Move"));
    transform->SetMatrixTransformToParent(shift);
    this->SegmentationNode->SetAndObserveTransformNodeID(transform->GetID());
    this->settle();
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Draw.py"));
    QVERIFY(effect);
    this->Router->Effect = effect.data();
    const QList<QPointF> polygon{ { 40.25, 50.75 }, { 70.75, 45.25 }, { 80.25, 80.75 }, { 45.75, 85.25 } };
    for (const QPointF& corner : polygon)
    {
      this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionAt(corner.x() + 12, corner.y()));
    }
    this->sendEvent(vtkCommand::KeyPressEvent, this->viewPositionAt(57.75, 85.25), false, false, "Return");
    const QSet<Voxel> expected = enclosedVoxels(polygon, { 1 });
    QVERIFY(expected.size() > 500);
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    effect->deactivate();
    this->Router->Effect = nullptr;
  }

  /// The voxels of slice k at or above the intensity of (i, j, k) connected
  /// to it by shared edges.
  QSet<Voxel> levelRegion(int i, int j, int k)
  {
    vtkImageData* image = this->Volume->GetImageData();
    int dims[3];
    image->GetDimensions(dims);
    const double level = image->GetScalarComponentAsDouble(i, j, k, 0);
    QSet<Voxel> region{ { i, j, k } };
    QList<Voxel> front{ { i, j, k } };
    while (!front.isEmpty())
    {
      const Voxel v = front.takeLast();
      const Voxel next[4] = { { v.I + 1, v.J, k }, { v.I - 1, v.J, k }, { v.I, v.J + 1, k }, { v.I, v.J - 1, k } };
      for (const Voxel& n : next)
      {
        if (n.I >= 0 && n.I < dims[0] && n.J >= 0 && n.J < dims[1] && !region.contains(n) &&
            image->GetScalarComponentAsDouble(n.I, n.J, k, 0) >= level)
        {
          region.insert(n);
          front << n;
        }
      }
    }
    return region;
  }

  void testLevelTracingAddsRegion()
  {
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("LevelTracing.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Level tracing"));
    this->Router->Effect = effect.data();
    const int actors = this->actors2D();
    // Moving the pointer outlines the region under it; nothing is added;
    // leaving the view drops the outline.
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(90, 100));
    QCOMPARE(this->actors2D(), actors + 1);
    this->sendEvent(vtkCommand::LeaveEvent, this->viewPositionOf(90, 100));
    QCOMPARE(this->actors2D(), actors);
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    // A click adds the region under the pointer.
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(60, 120));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(60, 120));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(60, 120));
    const QSet<Voxel> expected = this->levelRegion(60, 120, 1);
    QVERIFY(expected.size() > 20);
    QVERIFY(expected.size() < 181 * 217 / 2);
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    QCOMPARE(this->Host->UndoStates, 1);
    QVERIFY(this->Host->Logic->Undo());
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    effect->deactivate();
    this->Router->Effect = nullptr;
  }

  void testGrowFromSeeds()
  {
    // Two regions (100 and 200, with noise) meeting at i = 24.5 + j / 5; a
    // seed stroke in each. The grown segments change within one voxel of
    // the boundary and together fill the volume.
    const int nx = 50, ny = 40, nz = 12;
    auto boundary = [](int j) { return 24.5 + j / 5.0; };
    this->useVolume(phantom(nx, ny, nz,
      [&](int i, int j, int k) { return (i < boundary(j) ? 100 : 200) + ((i * 7 + j * 13 + k * 5) % 11) - 5; }));
    this->addBox("tumor", 5, 8, 15, 25, 4, 6);
    this->addBox("brain", 42, 45, 15, 25, 4, 6);
    const QSet<Voxel> tumorSeeds = this->segmentVoxels("tumor");
    const QSet<Voxel> brainSeeds = this->segmentVoxels("brain");
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("GrowFromSeeds.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Grow from seeds"));
    QVERIFY(!effect->perSegment());
    apply(effect.data(), "GrowfromseedsInitializeButton");
    vtkKSDLSegmentationNode* preview =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->GetFirstNodeByName("Seg preview"));
    QVERIFY(preview);
    QVERIFY(preview->GetHideFromEditors());
    // The seeds stay as they are until Apply.
    QCOMPARE(this->segmentVoxels("tumor"), tumorSeeds);
    // A seed edit updates the preview (auto-update): a brain seed in the
    // left region's top corner takes the rows near it.
    this->addBox("brain", 5, 8, 36, 39, 0, 11);
    QTest::qWait(800);
    this->settle();
    apply(effect.data(), "GrowfromseedsApplyButton");
    QVERIFY(!this->Scene->GetFirstNodeByName("Seg preview"));
    QCOMPARE(this->Host->UndoStates, 1);
    const QSet<Voxel> tumor = this->segmentVoxels("tumor"), brain = this->segmentVoxels("brain");
    QVERIFY(brain.contains({ 2, 38, 5 }));
    QVERIFY(!tumor.contains({ 2, 38, 5 }));
    QVERIFY(tumor.contains({ 5, 15, 4 }) && tumor.contains({ 20, 10, 8 }));
    QVERIFY(brain.contains({ 45, 20, 4 }) && brain.contains({ 30, 5, 0 }));
    // Away from the brain seed in the left region, the boundary is where
    // the intensities change.
    QSet<Voxel> lower, upperBrain;
    for (const Voxel& v : tumor)
      if (v.J < 20)
        lower.insert(v);
    for (const Voxel& v : brain)
      if (v.J < 20)
        upperBrain.insert(v);
    int wrong = 0;
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < nx; ++i)
        {
          const double d = i - boundary(j);
          const bool t = lower.contains({ i, j, k }), b = upperBrain.contains({ i, j, k });
          if (t == b || (d < -1.0 && !t) || (d > 1.0 && !b))
          {
            ++wrong;
          }
        }
    QCOMPARE(wrong, 0);
    // Undo gives the seeds back.
    QVERIFY(this->Host->Logic->Undo());
    QCOMPARE(this->segmentVoxels("tumor"), tumorSeeds);

    // Cancel drops the preview and leaves the seeds.
    apply(effect.data(), "GrowfromseedsInitializeButton");
    QVERIFY(this->Scene->GetFirstNodeByName("Seg preview"));
    apply(effect.data(), "GrowfromseedsCancelButton");
    QVERIFY(!this->Scene->GetFirstNodeByName("Seg preview"));
    QCOMPARE(this->segmentVoxels("tumor"), tumorSeeds);
    effect->deactivate();
  }

  void testGrowFromSeedsAfterLabelmapImport()
  {
    // A label map with one small blob, imported into a new segmentation,
    // gives it its whole grid: a second segment painted far from the blob's
    // box is a seed too, and Grow from seeds fills the grid from both.
    const int nx = 48, ny = 48, nz = 12;
    this->useVolume(phantom(nx, ny, nz, [](int i, int, int) { return i < 24 ? 100.0 : 200.0; }));
    auto labels = phantom(nx, ny, nz,
      [](int i, int j, int k) { return i >= 8 && i <= 12 && j >= 20 && j <= 24 && k >= 5 && k <= 7 ? 1.0 : 0.0; });
    vtkKSDLLabelMapVolumeNode* labelmapNode =
      vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", "Blob"));
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    labelmapNode->SetIJKToRASMatrix(ijkToRas);
    labelmapNode->SetAndObserveImageData(labels);
    vtkKSDLSegmentationNode* imported =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Imported"));
    imported->CreateDefaultDisplayNodes();
    QVERIFY(vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNode(labelmapNode, imported));
    this->EditorNode->SetAndObserveSegmentationNode(imported);
    const std::string other = this->Host->Logic->AddEmptySegment("other");
    QVERIFY(!other.empty());
    vtkNew<vtkOrientedImageData> stroke;
    stroke->SetImageToWorldMatrix(ijkToRas);
    stroke->SetExtent(40, 44, 20, 24, 5, 7);
    stroke->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    stroke->GetPointData()->GetScalars()->Fill(1);
    QVERIFY(this->Host->Logic->ModifySegmentByLabelmap(imported, other.c_str(), stroke,
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, nullptr, true, false));

    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("GrowFromSeeds.py"));
    QVERIFY(effect);
    apply(effect.data(), "GrowfromseedsInitializeButton");
    QLabel* status = effect->optionsFrame()->findChild<QLabel*>("GrowfromseedsStatus");
    QVERIFY(status);
    QVERIFY2(this->Scene->GetFirstNodeByName("Imported preview"), qPrintable(status->text()));
    apply(effect.data(), "GrowfromseedsApplyButton");
    // Both segments grew over the whole grid, each over its own region (the
    // boundary within a voxel of where the intensities change).
    vtkSegmentation* segmentation = imported->GetSegmentation();
    int total = 0;
    for (int n = 0; n < segmentation->GetNumberOfSegments(); ++n)
    {
      vtkSegment* segment = segmentation->GetNthSegment(n);
      vtkOrientedImageData* labelmap =
        vtkOrientedImageData::SafeDownCast(segment->GetRepresentation("Binary labelmap"));
      const double label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
      int count = 0, wrongSide = 0;
      const int* e = labelmap->GetExtent();
      for (int k = e[4]; k <= e[5]; ++k)
        for (int j = e[2]; j <= e[3]; ++j)
          for (int i = e[0]; i <= e[1]; ++i)
            if (labelmap->GetScalarComponentAsDouble(i, j, k, 0) == label)
            {
              ++count;
              wrongSide += (i < 22 || i > 25) && (n == 0) != (i < 24) ? 1 : 0;
            }
      QCOMPARE(wrongSide, 0);
      QVERIFY(count >= 22 * ny * nz);
      total += count;
    }
    QCOMPARE(total, nx * ny * nz);
    effect->deactivate();
  }

  void testFillBetweenSlices()
  {
    // A sphere of radius 20 drawn on every fifth slice (the outer ones 15 mm
    // from its centre), in the effect as a user meets it: the slices between
    // hold it within one voxel of its surface; the drawn slices and those
    // beyond stay as they were, until Apply nothing changes, and Undo
    // gives the drawing back.
    const int n = 50;
    this->useVolume(phantom(n, n, n, [](int, int, int) { return 0.0; }));
    const double c[3] = { 25.0, 24.5, 25.0 };
    auto distance = [&](int i, int j, int k) {
      return std::sqrt((i - c[0]) * (i - c[0]) + (j - c[1]) * (j - c[1]) + (k - c[2]) * (k - c[2]));
    };
    vtkNew<vtkOrientedImageData> drawing;
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    drawing->SetImageToWorldMatrix(ijkToRas);
    drawing->SetExtent(0, n - 1, 0, n - 1, 0, n - 1);
    drawing->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    drawing->GetPointData()->GetScalars()->Fill(0);
    const QList<int> drawn{ 10, 15, 20, 25, 30, 35, 40 };
    for (int k : drawn)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
          if (distance(i, j, k) <= 20.0)
            drawing->SetScalarComponentFromDouble(i, j, k, 0, 1);
    QVERIFY(this->Host->Logic->ModifySegmentByLabelmap(this->SegmentationNode, "tumor", drawing,
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, nullptr, true, true));
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("FillBetweenSlices.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Fill between slices"));
    apply(effect.data(), "FillbetweenslicesInitializeButton");
    QVERIFY(this->Scene->GetFirstNodeByName("Seg preview"));
    QCOMPARE(this->segmentVoxels("tumor"), before);
    apply(effect.data(), "FillbetweenslicesApplyButton");
    const QSet<Voxel> after = this->segmentVoxels("tumor");
    int wrong = 0;
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
          const bool in = after.contains({ i, j, k });
          if (drawn.contains(k) || k < 10 || k > 40)
          {
            wrong += in == before.contains({ i, j, k }) ? 0 : 1;
          }
          else if ((distance(i, j, k) < 19.0 && !in) || (distance(i, j, k) > 21.0 && in))
          {
            ++wrong;
          }
        }
    QCOMPARE(wrong, 0);
    QVERIFY(after.size() > 4 * before.size());
    QVERIFY(this->Host->Logic->Undo());
    QCOMPARE(this->segmentVoxels("tumor"), before);
    effect->deactivate();
  }

  void testHollowCube_data()
  {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("currentSlice");
    QTest::newRow("inside") << "INSIDE_SURFACE" << false;
    QTest::newRow("outside") << "OUTSIDE_SURFACE" << false;
    QTest::newRow("medial") << "MEDIAL_SURFACE" << false;
    QTest::newRow("inside, current slice only") << "INSIDE_SURFACE" << true;
  }

  void testSingleSliceGrid_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("option"); // the combo box of the method or mode, empty for none
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("size"); // the spin box of the size (a 3 mm kernel, a 2 mm margin or shell)
    QTest::addColumn<QString>("button");
    QTest::newRow("median") << "Smoothing.py"
                            << "SmoothingMethod"
                            << "MEDIAN"
                            << "SmoothingKernelSize"
                            << "SmoothingApplyButton";
    QTest::newRow("opening") << "Smoothing.py"
                             << "SmoothingMethod"
                             << "MORPHOLOGICAL_OPENING"
                             << "SmoothingKernelSize"
                             << "SmoothingApplyButton";
    QTest::newRow("shrink") << "Margin.py" << QString() << QString() << "MarginSize"
                            << "MarginApplyButton";
    QTest::newRow("hollow") << "Hollow.py"
                            << "HollowShellMode"
                            << "INSIDE_SURFACE"
                            << "HollowShellThickness"
                            << "HollowApplyButton";
  }

  void testSingleSliceGrid()
  {
    // On a grid one slice thick (a 2D image) nothing lies above or below the
    // slice: smoothing, shrinking and hollowing work within it and do not
    // take the missing slices for the outside of the segment.
    QFETCH(QString, file);
    QFETCH(QString, option);
    QFETCH(QString, choice);
    QFETCH(QString, size);
    QFETCH(QString, button);
    this->useVolume(phantom(60, 60, 1, [](int, int, int) { return 0.0; }));
    this->addBox("tumor", 20, 28, 20, 28, 0, 0);
    this->addBox("tumor", 29, 30, 24, 24, 0, 0);
    this->addBox("tumor", 45, 45, 45, 45, 0, 0);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QCOMPARE(before.size(), 81 + 2 + 1);
    // In-plane distances only: the grid's slice axis counted as far away.
    const double inPlane[3] = { 1.0, 1.0, 1e6 };
    QSet<Voxel> expected;
    if (choice == "MEDIAN")
    {
      // 3 x 3 x 1 kernel: a voxel is kept where most of its 3 x 3 are in.
      for (int j = 15; j < 50; ++j)
        for (int i = 15; i < 50; ++i)
        {
          int count = 0;
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
              count += before.contains({ i + di, j + dj, 0 }) ? 1 : 0;
          if (count >= 5)
          {
            expected.insert({ i, j, 0 });
          }
        }
    }
    else if (choice == "MORPHOLOGICAL_OPENING")
    {
      // 3 x 3 x 1 kernel (whose ellipse holds the whole square): the voxels
      // of every 3 x 3 square that lies in the segment.
      for (const Voxel& v : before)
      {
        bool square = true;
        for (int dj = -1; dj <= 1; ++dj)
          for (int di = -1; di <= 1; ++di)
            square = square && before.contains({ v.I + di, v.J + dj, 0 });
        if (square)
        {
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
              expected.insert({ v.I + di, v.J + dj, 0 });
        }
      }
    }
    else if (file == "Margin.py")
    {
      expected = marginVoxels(before, -2.0, inPlane);
    }
    else
    {
      expected = before - marginVoxels(before, -2.0, inPlane);
    }
    QVERIFY(!expected.isEmpty() && expected != before);

    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(file));
    QVERIFY(effect);
    if (!option.isEmpty())
    {
      choose(effect.data(), option.toUtf8().constData(), choice);
    }
    QDoubleSpinBox* sizeBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>(size);
    QVERIFY(sizeBox);
    sizeBox->setValue(file == "Margin.py" ? -2.0 : (file == "Smoothing.py" ? 3.0 : 2.0));
    apply(effect.data(), button.toUtf8().constData());
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    effect->deactivate();
  }

  void testHollowCube()
  {
    // A cube of 10 mm hollowed by 2 mm: inside, the voxels within 2 mm of
    // its outside (two layers); outside, those outside it within 2 mm of
    // it; medial, 1 mm each way; in the current slice only, the inside
    // shell of that slice's square, and the other slices as they were.
    QFETCH(QString, mode);
    QFETCH(bool, currentSlice);
    this->useVolume(phantom(40, 40, 40, [](int, int, int) { return 0.0; }));
    this->addBox("tumor", 10, 19, 10, 19, 10, 19);
    const QSet<Voxel> cube = this->segmentVoxels("tumor");
    QCOMPARE(cube.size(), 1000);
    const double unit[3] = { 1.0, 1.0, 1.0 };
    QSet<Voxel> expected;
    if (mode == "INSIDE_SURFACE")
    {
      expected = cube - marginVoxels(cube, -2.0, unit);
      QCOMPARE(expected.size(), 1000 - 216);
    }
    else if (mode == "OUTSIDE_SURFACE")
    {
      expected = marginVoxels(cube, 2.0, unit) - cube;
    }
    else
    {
      expected = marginVoxels(cube, 1.0, unit) - marginVoxels(cube, -1.0, unit);
    }
    if (currentSlice)
    {
      this->showSlice(14);
      expected.clear();
      for (const Voxel& v : cube)
      {
        const bool edge = v.I < 12 || v.I > 17 || v.J < 12 || v.J > 17;
        if (v.K != 14 || edge)
        {
          expected.insert(v);
        }
      }
    }
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Hollow.py"));
    QVERIFY(effect);
    choose(effect.data(), "HollowShellMode", mode);
    effect->optionsFrame()->findChild<QDoubleSpinBox*>("HollowShellThickness")->setValue(2.0);
    effect->optionsFrame()->findChild<QCheckBox*>("HollowCurrentSliceOnly")->setChecked(currentSlice);
    if (currentSlice)
    {
      // The slice is the one of the view the pointer was in.
      this->Router->Effect = effect.data();
      this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(14, 14));
      this->Router->Effect = nullptr;
    }
    apply(effect.data(), "HollowApplyButton");
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    QCOMPARE(this->Host->UndoStates, 1);
    QVERIFY(this->Host->Logic->Undo());
    QCOMPARE(this->segmentVoxels("tumor"), cube);
    effect->deactivate();
  }

  void testIslands_data()
  {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("minimumSize");
    QTest::addColumn<QString>("kept");
    // Boxes of 125 (a), 27 (b, touching a only along an edge), 27 (c, after
    // b) and 8 voxels (d); e, when present, equal to a and before it.
    QTest::newRow("keep the largest") << "KEEP_LARGEST_ISLAND" << 1 << "a";
    QTest::newRow("keep the largest of two the same size: the first") << "KEEP_LARGEST_ISLAND" << 1 << "e";
    QTest::newRow("remove below 27") << "REMOVE_SMALL_ISLANDS" << 27 << "abc";
    QTest::newRow("remove below 28") << "REMOVE_SMALL_ISLANDS" << 28 << "a";
    QTest::newRow("remove below 9") << "REMOVE_SMALL_ISLANDS" << 9 << "abc";
    QTest::newRow("remove below 1: all kept") << "REMOVE_SMALL_ISLANDS" << 1 << "abcd";
  }

  void testIslands()
  {
    // The islands of a segment (regions of voxels sharing faces) kept by
    // size, each the voxels of its box.
    QFETCH(QString, operation);
    QFETCH(int, minimumSize);
    QFETCH(QString, kept);
    const bool tie = QString(QTest::currentDataTag()).contains("same size");
    this->useVolume(phantom(40, 40, 40, [](int, int, int) { return 0.0; }));
    QMap<QChar, QSet<Voxel>> boxes;
    boxes['a'] = boxVoxels(10, 14, 10, 14, 10, 14);
    boxes['b'] = boxVoxels(15, 17, 15, 17, 12, 14);
    boxes['c'] = boxVoxels(30, 32, 30, 32, 30, 32);
    boxes['d'] = boxVoxels(2, 3, 30, 31, 30, 31);
    if (tie)
    {
      boxes['e'] = boxVoxels(30, 34, 2, 6, 2, 6);
    }
    this->addBox("tumor", 10, 14, 10, 14, 10, 14);
    this->addBox("tumor", 15, 17, 15, 17, 12, 14);
    this->addBox("tumor", 30, 32, 30, 32, 30, 32);
    this->addBox("tumor", 2, 3, 30, 31, 30, 31);
    if (tie)
    {
      this->addBox("tumor", 30, 34, 2, 6, 2, 6);
    }
    QSet<Voxel> all, expected;
    for (auto box = boxes.cbegin(); box != boxes.cend(); ++box)
    {
      all += box.value();
      if (kept.contains(box.key()))
      {
        expected += box.value();
      }
    }
    QCOMPARE(this->segmentVoxels("tumor"), all);
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Islands.py"));
    QVERIFY(effect);
    choose(effect.data(), "IslandsOperation", operation);
    effect->optionsFrame()->findChild<QSpinBox*>("IslandsMinimumSize")->setValue(minimumSize);
    apply(effect.data(), "IslandsApplyButton");
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    QCOMPARE(this->Host->UndoStates, 1);
    QVERIFY(this->Host->Logic->Undo());
    QCOMPARE(this->segmentVoxels("tumor"), all);
    effect->deactivate();
  }

  void testMaskVolume_data()
  {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVector<double>>("segmentationShift"); // of the segmentation's transform, mm (none when empty)
    QTest::addColumn<QVector<double>>("sourceShift");       // of the source volume's
    const QVector<double> none;
    QTest::newRow("fill inside") << "FILL_INSIDE" << none << none;
    QTest::newRow("fill outside") << "FILL_OUTSIDE" << none << none;
    QTest::newRow("binary mask") << "FILL_INSIDE_AND_OUTSIDE" << none << none;
    QTest::newRow("fill inside, segmentation moved") << "FILL_INSIDE" << QVector<double>{ 4.0, 0.0, 0.0 } << none;
    QTest::newRow("binary mask, both moved")
      << "FILL_INSIDE_AND_OUTSIDE" << QVector<double>{ 4.0, -2.0, 0.0 } << QVector<double>{ -3.0, 5.0, 0.0 };
  }

  /// Puts \a node under a new transform that shifts it by \a shift (mm);
  /// nothing for an empty shift.
  void moveBy(vtkKSDLTransformableNode* node, const QVector<double>& shift)
  {
    if (shift.isEmpty())
    {
      return;
    }
    vtkKSDLLinearTransformNode* transform =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    vtkNew<vtkMatrix4x4> toParent;
    for (int a = 0; a < 3; ++a)
    {
      toParent->SetElement(a, 3, shift[a]);
    }
    transform->SetMatrixTransformToParent(toParent);
    node->SetAndObserveTransformNodeID(transform->GetID());
  }

  void testMaskVolume()
  {
    // Into a new volume: inside (or outside) the segment the fill value,
    // elsewhere the source's voxels; a binary mask holds the two values.
    // The source volume and the segments stay as they are. Under
    // transforms, inside is where the segment is shown over the source
    // volume, and the new volume lies where the source does.
    QFETCH(QString, operation);
    QFETCH(QVector<double>, segmentationShift);
    QFETCH(QVector<double>, sourceShift);
    this->addBox("tumor", 30, 60, 40, 90, 0, 2);
    const QSet<Voxel> segment = this->segmentVoxels("tumor");
    QSet<Voxel> inside = segment;
    this->moveBy(this->SegmentationNode, segmentationShift);
    this->moveBy(this->Volume, sourceShift);
    if (!segmentationShift.isEmpty() || !sourceShift.isEmpty())
    {
      // Whole-voxel shifts: the source voxel u is shown under the segment's
      // voxel u + offset.
      double move[4] = { 0.0, 0.0, 0.0, 0.0 };
      for (int a = 0; a < 3; ++a)
      {
        move[a] =
          (sourceShift.isEmpty() ? 0.0 : sourceShift[a]) - (segmentationShift.isEmpty() ? 0.0 : segmentationShift[a]);
      }
      vtkNew<vtkMatrix4x4> rasToIjk;
      this->Volume->GetRASToIJKMatrix(rasToIjk);
      double offset[4];
      rasToIjk->MultiplyPoint(move, offset);
      QSet<Voxel> shown;
      for (const Voxel& v : inside)
      {
        shown.insert(
          { v.I - int(std::lround(offset[0])), v.J - int(std::lround(offset[1])), v.K - int(std::lround(offset[2])) });
      }
      QVERIFY(shown != inside);
      inside = shown;
    }
    vtkNew<vtkImageData> original;
    original->DeepCopy(this->Volume->GetImageData());
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("MaskVolume.py"));
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("Mask volume"));
    choose(effect.data(), "MaskVolumeOperation", operation);
    effect->optionsFrame()->findChild<QDoubleSpinBox*>("MaskVolumeFillValue")->setValue(7.0);
    effect->optionsFrame()->findChild<QDoubleSpinBox*>("MaskVolumeBinaryInsideValue")->setValue(5.0);
    effect->optionsFrame()->findChild<QDoubleSpinBox*>("MaskVolumeBinaryOutsideValue")->setValue(2.0);
    const int volumes = this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
    apply(effect.data(), "MaskvolumeApplyButton");
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumes + 1);
    vtkKSDLScalarVolumeNode* output =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->GetFirstNodeByName("Brain masked"));
    QVERIFY(output && output->GetImageData());
    vtkImageData* source = this->Volume->GetImageData();
    int dims[3];
    source->GetDimensions(dims);
    int wrong = 0, changed = 0;
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
        {
          const double value = source->GetScalarComponentAsDouble(i, j, k, 0);
          wrong += value == original->GetScalarComponentAsDouble(i, j, k, 0) ? 0 : 1;
          const bool in = inside.contains({ i, j, k });
          double expected = value;
          if (operation == "FILL_INSIDE_AND_OUTSIDE")
            expected = in ? 5.0 : 2.0;
          else if ((operation == "FILL_INSIDE") == in)
            expected = 7.0;
          const double result = output->GetImageData()->GetScalarComponentAsDouble(i, j, k, 0);
          wrong += result == expected ? 0 : 1;
          changed += result != value ? 1 : 0;
        }
    QCOMPARE(wrong, 0);
    QVERIFY(changed > 0);
    QCOMPARE(this->segmentVoxels("tumor"), segment);
    QCOMPARE(QString(output->GetTransformNodeID()), QString(this->Volume->GetTransformNodeID()));
    effect->deactivate();
  }

  void testThresholdKeepsTheRangeShown_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QList<int>>("kept"); // voxel values 62 to 65
    QTest::addColumn<double>("scale");    // of the voxel values and the bounds
    QTest::newRow("unsigned char, 63.5 to 254")
      << int(VTK_UNSIGNED_CHAR) << 63.5 << 254.0 << QList<int>{ 64, 65 } << 1.0;
    QTest::newRow("unsigned char, 62 to 63.99")
      << int(VTK_UNSIGNED_CHAR) << 62.0 << 63.99 << QList<int>{ 62, 63 } << 1.0;
    QTest::newRow("unsigned char, 63.2 to 63.8") << int(VTK_UNSIGNED_CHAR) << 63.2 << 63.8 << QList<int>{} << 1.0;
    QTest::newRow("short, 62.5 to 64.5") << int(VTK_SHORT) << 62.5 << 64.5 << QList<int>{ 63, 64 } << 1.0;
    QTest::newRow("float, 63.5 to 254") << int(VTK_FLOAT) << 63.5 << 254.0 << QList<int>{ 64, 65 } << 1.0;
    // Small intensities (a map in mm2/s): the bounds are shown and kept to
    // the voxels' precision, not rounded to hundredths.
    QTest::newRow("float, 0.00635 to 0.00645") << int(VTK_FLOAT) << 63.5 << 64.5 << QList<int>{ 64 } << 1e-4;
    QTest::newRow("double, 6.25e-5 to 6.35e-5") << int(VTK_DOUBLE) << 62.5 << 63.5 << QList<int>{ 63 } << 1e-6;
  }

  void testThresholdKeepsTheRangeShown()
  {
    // Threshold keeps exactly the voxels whose values lie in the range shown,
    // a fractional bound on whole-number voxels included.
    QFETCH(int, type);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QList<int>, kept);
    QFETCH(double, scale);
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(8, 8, 3);
    image->AllocateScalars(type, 1);
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
          image->SetScalarComponentFromDouble(i, j, k, 0, (62 + (i + j + k) % 4) * scale);
    this->useVolume(image);
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Threshold.py"));
    QVERIFY(effect);
    QDoubleSpinBox* minimumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMinimum");
    QDoubleSpinBox* maximumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMaximum");
    minimumBox->setValue(minimum * scale);
    maximumBox->setValue(maximum * scale);
    // The boxes hold what was typed.
    QCOMPARE(minimumBox->value(), minimum * scale);
    QCOMPARE(maximumBox->value(), maximum * scale);
    apply(effect.data(), "ThresholdApplyButton");
    QSet<Voxel> expected;
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
          if (kept.contains(62 + (i + j + k) % 4))
            expected.insert({ i, j, k });
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    effect->deactivate();
  }

  /// The voxels of the volume whose values lie in low..high, counted from
  /// its voxels one by one.
  QSet<Voxel> voxelsInRange(double low, double high)
  {
    QSet<Voxel> voxels;
    vtkImageData* image = this->Volume->GetImageData();
    const int* dims = image->GetDimensions();
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
        {
          const double value = image->GetScalarComponentAsDouble(i, j, k, 0);
          if (value >= low && value <= high)
            voxels.insert({ i, j, k });
        }
    return voxels;
  }

  void testThresholdTypedBounds_data()
  {
    QTest::addColumn<QString>("volume");  // "brain": the brain image; "1e5": floats near 100000
    QTest::addColumn<QString>("minimum"); // as typed
    QTest::addColumn<QString>("maximum");
    QTest::newRow("brain, 80.5 to 150") << "brain"
                                        << "80.5"
                                        << "150";
    QTest::newRow("brain, 30 to 99.5") << "brain"
                                       << "30"
                                       << "99.5";
    QTest::newRow("floats near 1e5, 100000.45 to 100002") << "1e5"
                                                          << "100000.45"
                                                          << "100002";
    QTest::newRow("floats near 1e5, 100000.75 to 100001.3") << "1e5"
                                                            << "100000.75"
                                                            << "100001.3";
  }

  void testThresholdTypedBounds()
  {
    // Bounds typed into the boxes key by key, as a user types them, with the
    // editor refilling the options from the parameters after each change (as
    // the segment editor does): the boxes keep what is typed, the parameters
    // hold it to the last digit, the preview shows the voxels in the range
    // while the effect is active, and Apply keeps exactly those voxels whose
    // values (counted here from the volume) lie in the range typed.
    QFETCH(QString, volume);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    if (volume == "1e5")
    {
      auto image = vtkSmartPointer<vtkImageData>::New();
      image->SetDimensions(12, 10, 3);
      image->AllocateScalars(VTK_FLOAT, 1);
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 10; ++j)
          for (int i = 0; i < 12; ++i)
            image->SetScalarComponentFromDouble(i, j, k, 0, 100000.0 + 0.25 * ((i + 2 * j + k) % 8));
      this->useVolume(image);
    }
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Threshold.py"));
    QVERIFY(effect);
    vtkNew<vtkCallbackCommand> refill;
    refill->SetClientData(effect.data());
    refill->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
      static_cast<qTarnelSegmentEditorAbstractEffect*>(clientData)->updateGUIFromKSDL();
    });
    const unsigned long tag =
      this->EditorNode->AddObserver(vtkKSDLSegmentEditorNode::EffectParameterModified, refill.GetPointer());
    // The range the effect takes for a source volume, shown, as when the
    // editor activates the effect (near 1e5 the minimum, 100000.4375, has
    // more decimals than the box shows).
    effect->sourceVolumeNodeChanged();
    effect->updateGUIFromKSDL();
    effect->optionsFrame()->show();
    QDoubleSpinBox* minimumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMinimum");
    QDoubleSpinBox* maximumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMaximum");
    QVERIFY(minimumBox && maximumBox);
    for (QDoubleSpinBox* box : { maximumBox, minimumBox })
    {
      const QString typed = box == minimumBox ? minimum : maximum;
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, typed);
      QCOMPARE(box->text(), typed);
    }
    QCOMPARE(effect->doubleParameter("MinimumThreshold"), minimum.toDouble());
    QCOMPARE(effect->doubleParameter("MaximumThreshold"), maximum.toDouble());

    const QSet<Voxel> expected = this->voxelsInRange(minimum.toDouble(), maximum.toDouble());
    QVERIFY(!expected.isEmpty());
    const int* dims = this->Volume->GetImageData()->GetDimensions();
    QVERIFY(expected.size() < dims[0] * dims[1] * dims[2]);

    // The preview, over the segments, of the voxels in the range.
    vtkKSDLSegmentationNode* preview =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->GetFirstNodeByName("Seg preview"));
    QVERIFY(preview);
    QVERIFY(preview->GetHideFromEditors());
    QCOMPARE(this->segmentVoxels("Threshold", preview), expected);
    QCOMPARE(this->segmentVoxels("tumor"), QSet<Voxel>());

    apply(effect.data(), "ThresholdApplyButton");
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    this->EditorNode->RemoveObserver(tag);
    effect->deactivate();
    QVERIFY(!this->Scene->GetFirstNodeByName("Seg preview"));
  }

  void testTypedOptionsKept_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("typed");
    QTest::newRow("margin") << "Margin.py"
                            << "MarginSize"
                            << "MarginSizeMm"
                            << "2.5";
    QTest::newRow("smoothing kernel") << "Smoothing.py"
                                      << "SmoothingKernelSize"
                                      << "KernelSizeMm"
                                      << "3.5";
    QTest::newRow("hollow shell") << "Hollow.py"
                                  << "HollowShellThickness"
                                  << "ShellThicknessMm"
                                  << "1.5";
    QTest::newRow("mask volume fill value") << "MaskVolume.py"
                                            << "MaskVolumeFillValue"
                                            << "FillValue"
                                            << "-1024.25";
    QTest::newRow("seed locality") << "GrowFromSeeds.py"
                                   << "GrowFromSeedsSeedLocality"
                                   << "SeedLocalityFactor"
                                   << "2.5";
  }

  void testTypedOptionsKept()
  {
    // A number typed key by key into an effect's box, the editor reading the
    // parameters back after each change: the box keeps what is typed, and
    // the parameter holds it.
    QFETCH(QString, file);
    QFETCH(QString, box);
    QFETCH(QString, parameter);
    QFETCH(QString, typed);
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(file));
    QVERIFY(effect);
    vtkNew<vtkCallbackCommand> refill;
    refill->SetClientData(effect.data());
    refill->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
      static_cast<qTarnelSegmentEditorAbstractEffect*>(clientData)->updateGUIFromKSDL();
    });
    const unsigned long tag =
      this->EditorNode->AddObserver(vtkKSDLSegmentEditorNode::EffectParameterModified, refill.GetPointer());
    effect->updateGUIFromKSDL();
    effect->optionsFrame()->show();
    QDoubleSpinBox* spinBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>(box);
    QVERIFY2(spinBox, qPrintable(box));
    spinBox->setFocus();
    spinBox->selectAll();
    QTest::keyClicks(spinBox, typed);
    QCOMPARE(spinBox->cleanText(), typed);
    QCOMPARE(effect->doubleParameter(parameter), typed.toDouble());
    this->EditorNode->RemoveObserver(tag);
    effect->deactivate();
  }

  void testThresholdPreviewFollowsTheBounds()
  {
    // The preview follows the bounds and the selected segment's colour, is
    // made once while they stay the same, and goes with the effect.
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Threshold.py"));
    QVERIFY(effect);
    vtkKSDLSegmentationNode* preview =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->GetFirstNodeByName("Seg preview"));
    QVERIFY(preview);
    QDoubleSpinBox* minimumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMinimum");
    QDoubleSpinBox* maximumBox = effect->optionsFrame()->findChild<QDoubleSpinBox*>("ThresholdMaximum");
    maximumBox->setValue(200.0);
    minimumBox->setValue(120.25);
    QCOMPARE(this->segmentVoxels("Threshold", preview), this->voxelsInRange(120.25, 200.0));
    vtkSegment* made = preview->GetSegmentation()->GetSegment("Threshold");
    effect->updateGUIFromKSDL(); // nothing changed: the preview stays as it is
    QCOMPARE(preview->GetSegmentation()->GetSegment("Threshold"), made);
    double color[3];
    this->SegmentationNode->GetSegmentation()->GetSegment("tumor")->GetColor(color);
    double shown[3];
    preview->GetSegmentation()->GetSegment("Threshold")->GetColor(shown);
    QCOMPARE(QVector<double>({ shown[0], shown[1], shown[2] }), QVector<double>({ color[0], color[1], color[2] }));
    minimumBox->setValue(40.0);
    QCOMPARE(this->Scene->GetFirstNodeByName("Seg preview"), preview);
    QCOMPARE(this->segmentVoxels("Threshold", preview), this->voxelsInRange(40.0, 200.0));
    effect->deactivate();
    QVERIFY(!this->Scene->GetFirstNodeByName("Seg preview"));
    QCOMPARE(this->segmentVoxels("tumor"), QSet<Voxel>());
  }

  void testFineSpacingEditRefused_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sizeBox");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Smoothing, 100 mm kernel on 0.01 mm voxels")
      << "Smoothing.py"
      << "SmoothingKernelSize" << 100.0 << 0.01 << "The kernel is 10001 x 10001 x 10001 voxels";
    QTest::newRow("Smoothing, 10 mm median on 0.1 mm voxels")
      << "Smoothing.py"
      << "SmoothingKernelSize" << 10.0 << 0.1 << "The kernel is 101 x 101 x 101 voxels";
    QTest::newRow("Margin, 100 mm on 0.01 mm voxels")
      << "Margin.py"
      << "MarginSize" << 100.0 << 0.01 << "A margin of 100 mm is 10000 voxels";
    QTest::newRow("Margin, -20 mm on 0.05 mm voxels")
      << "Margin.py"
      << "MarginSize" << -20.0 << 0.05 << "A margin of 20 mm is 400 voxels";
    QTest::newRow("Hollow, 100 mm on 0.01 mm voxels")
      << "Hollow.py"
      << "HollowShellThickness" << 100.0 << 0.01 << "A margin of 100 mm is 10000 voxels";
  }

  void testFineSpacingEditRefused()
  {
    // On a grid of fine voxels an edit whose kernel or margin spans more
    // voxels than are taken on at once is refused before anything is
    // allocated: the effect says why, the segment keeps its voxels and no
    // undo state is saved.
    QFETCH(QString, file);
    QFETCH(QString, sizeBox);
    QFETCH(double, size);
    QFETCH(double, spacing);
    QFETCH(QString, reason);
    const double fine[3] = { spacing, spacing, spacing };
    this->Volume->SetSpacing(fine);
    this->addBox("tumor", 40, 46, 40, 46, 0, 2);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(file));
    QVERIFY(effect);
    QDoubleSpinBox* box = effect->optionsFrame()->findChild<QDoubleSpinBox*>(sizeBox);
    QVERIFY(box);
    box->setValue(size);
    const QString prefix = file.chopped(3);
    QElapsedTimer clock;
    clock.start();
    apply(effect.data(), qPrintable(prefix + "ApplyButton"));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QLabel* message =
      effect->optionsFrame()->findChild<QLabel*>(prefix == "Hollow" ? "HollowNote" : prefix + "Message");
    QVERIFY(message);
    QVERIFY2(message->text().startsWith(reason), qPrintable(message->text()));
    QVERIFY2(message->text().endsWith("the segment was not changed."), qPrintable(message->text()));
    QCOMPARE(this->segmentVoxels("tumor"), before);
    QCOMPARE(this->Host->UndoStates, 0);
    effect->deactivate();
  }

  void testFineGridSizes_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sizeBox");
    QTest::addColumn<double>("size"); // in voxels of 0.05 mm
    QTest::newRow("Margin, one voxel") << "Margin.py"
                                       << "MarginSize" << 1.0;
    QTest::newRow("Hollow, one voxel") << "Hollow.py"
                                       << "HollowShellThickness" << 1.0;
    QTest::newRow("Smoothing, three voxels") << "Smoothing.py"
                                             << "SmoothingKernelSize" << 3.0;
  }

  void testFineGridSizes()
  {
    // On a grid of 0.05 mm voxels sizes of a voxel or two can be given: the
    // boxes keep them (not rounded to tenths of a millimetre) and the edit
    // works with them.
    QFETCH(QString, file);
    QFETCH(QString, sizeBox);
    QFETCH(double, size);
    const double fine[3] = { 0.05, 0.05, 0.05 };
    this->Volume->SetSpacing(fine);
    // A margin grows from the middle slice, within the volume's three.
    const bool grows = file == "Margin.py";
    this->addBox("tumor", 40, 46, 40, 46, grows ? 1 : 0, grows ? 1 : 2);
    this->addBox("tumor", 50, 50, 50, 50, 1, 1);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QSet<Voxel> expected;
    if (grows)
    {
      expected = marginVoxels(before, size * fine[0], fine);
    }
    else if (file == "Hollow.py")
    {
      expected = before - marginVoxels(before, -size * fine[0], fine);
    }
    else
    {
      // 3 x 3 x 3 median: most of the 27 neighbours in the segment.
      for (int k = 0; k <= 2; ++k)
        for (int j = 35; j < 55; ++j)
          for (int i = 35; i < 55; ++i)
          {
            int count = 0;
            for (int dk = -1; dk <= 1; ++dk)
              for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                  count += before.contains({ i + di, j + dj, k + dk }) ? 1 : 0;
            if (count >= 14)
            {
              expected.insert({ i, j, k });
            }
          }
    }
    QVERIFY(!expected.isEmpty() && expected != before);
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(file));
    QVERIFY(effect);
    QDoubleSpinBox* box = effect->optionsFrame()->findChild<QDoubleSpinBox*>(sizeBox);
    QVERIFY(box);
    box->setValue(size * fine[0]);
    QCOMPARE(box->value(), size * fine[0]);
    apply(effect.data(), qPrintable(file.chopped(3) + "ApplyButton"));
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    effect->deactivate();
  }

  void testLongEditStopped_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sizeBox");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("method"); // Smoothing's, empty for the others
    QTest::newRow("Margin 7.5 mm (150 voxels)") << "Margin.py"
                                                << "MarginSize" << 7.5 << QString();
    QTest::newRow("Hollow 7.5 mm (150 voxels)") << "Hollow.py"
                                                << "HollowShellThickness" << 7.5 << QString();
    QTest::newRow("Smoothing median 2 mm (41 voxels)") << "Smoothing.py"
                                                       << "SmoothingKernelSize" << 2.0 << "MEDIAN";
    QTest::newRow("Smoothing closing 2 mm (41 voxels)") << "Smoothing.py"
                                                        << "SmoothingKernelSize" << 2.0 << "MORPHOLOGICAL_CLOSING";
  }

  void testLongEditStopped()
  {
    // An edit within the bounds that takes long (0.05 mm voxels) shows its
    // progress; Cancel stops it, the segment keeps its voxels, the effect
    // says so and no undo state is saved.
    QFETCH(QString, file);
    QFETCH(QString, sizeBox);
    QFETCH(double, size);
    QFETCH(QString, method);
    const double fine[3] = { 0.05, 0.05, 0.05 };
    this->Volume->SetSpacing(fine);
    this->addBox("tumor", 40, 46, 40, 46, 0, 2);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(file));
    QVERIFY(effect);
    if (!method.isEmpty())
    {
      QComboBox* methods = effect->optionsFrame()->findChild<QComboBox*>("SmoothingMethod");
      QVERIFY(methods);
      methods->setCurrentIndex(methods->findData(method));
      QCOMPARE(methods->currentData().toString(), method);
    }
    effect->optionsFrame()->findChild<QDoubleSpinBox*>(sizeBox)->setValue(size);
    const QString prefix = file.chopped(3);
    bool progressShown = false;
    QTimer cancel;
    cancel.setInterval(100);
    QObject::connect(&cancel, &QTimer::timeout, [&progressShown, prefix]() {
      for (QWidget* widget : QApplication::topLevelWidgets())
      {
        QProgressDialog* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog && dialog->objectName() == prefix + "Progress" && dialog->isVisible())
        {
          progressShown = true;
          dialog->cancel();
        }
      }
    });
    cancel.start();
    QElapsedTimer clock;
    clock.start();
    apply(effect.data(), qPrintable(prefix + "ApplyButton"));
    cancel.stop();
    QVERIFY(progressShown);
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QLabel* message =
      effect->optionsFrame()->findChild<QLabel*>(prefix == "Hollow" ? "HollowNote" : prefix + "Message");
    QVERIFY(message);
    QCOMPARE(message->text(), QString("Stopped: the segment was not changed."));
    QCOMPARE(this->segmentVoxels("tumor"), before);
    QCOMPARE(this->Host->UndoStates, 0);
    effect->deactivate();
  }

  void testFailedEditIsReported()
  {
    // An edit the logic refuses (its segment is gone) is shown to the user
    // with the logic's reason; nothing changes.
    QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("Threshold.py"));
    QVERIFY(effect);
    QString shown;
    qTarnelApplication::setModalRunner([&shown](QDialog* dialog) {
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      shown = box ? box->windowTitle() + ": " + box->text() : QString("?");
      return int(QMessageBox::Ok);
    });
    vtkNew<vtkOrientedImageData> modifier;
    modifier->SetExtent(0, 3, 0, 3, 0, 0);
    modifier->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    modifier->GetPointData()->GetScalars()->Fill(1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the segment was not changed"));
    effect->modifySegmentByLabelmap(this->SegmentationNode, "gone", modifier,
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    qTarnelApplication::setModalRunner(nullptr);
    QCOMPARE(shown, QString("Segment not changed: The Threshold effect could not change the segment: "
                            "segment \"gone\" not found."));
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    effect->deactivate();
  }

  void testEditUnderNonLinearTransformRefused_data()
  {
    QTest::addColumn<QString>("effectName");
    QTest::addColumn<bool>("onSegmentation"); // the segmentation warped, else the source volume
    QTest::newRow("paint, segmentation warped") << "Paint" << true;
    QTest::newRow("threshold, segmentation warped") << "Threshold" << true;
    QTest::newRow("threshold, source volume warped") << "Threshold" << false;
    QTest::newRow("margin, segmentation warped") << "Margin" << true;
    QTest::newRow("mask volume, segmentation warped") << "Mask volume" << true;
    QTest::newRow("mask volume, source volume warped") << "Mask volume" << false;
  }

  void testEditUnderNonLinearTransformRefused()
  {
    // A grid transform that moves by 10 mm, above the segmentation or the
    // source volume: the editor places voxels through linear transforms
    // only, so the edit is refused with the reason and the way out, and the
    // segment keeps its voxels (they would have landed 10 mm away); Mask
    // volume makes no masked volume.
    QFETCH(QString, effectName);
    QFETCH(bool, onSegmentation);
    this->addBox("tumor", 40, 46, 40, 46, 1, 1);
    const QSet<Voxel> before = this->segmentVoxels("tumor");
    vtkKSDLGridTransformNode* warp =
      vtkKSDLGridTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Warp"));
    vtkNew<vtkImageData> field;
    field->SetDimensions(6, 6, 6);
    field->AllocateScalars(VTK_DOUBLE, 3);
    for (vtkIdType v = 0; v < field->GetNumberOfPoints(); ++v)
    {
      field->GetPointData()->GetScalars()->SetTuple3(v, -10.0, 0.0, 0.0);
    }
    vtkNew<vtkMatrix4x4> fieldToRas;
    for (int a = 0; a < 3; ++a)
    {
      fieldToRas->SetElement(a, a, 100.0);
      fieldToRas->SetElement(a, 3, -250.0);
    }
    QVERIFY(warp->SetDisplacementField(field, fieldToRas));
    vtkKSDLTransformableNode* warped =
      onSegmentation ? static_cast<vtkKSDLTransformableNode*>(this->SegmentationNode) : this->Volume;
    warped->SetAndObserveTransformNodeID(warp->GetID());
    this->settle();

    QString shown;
    qTarnelApplication::setModalRunner([&shown](QDialog* dialog) {
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      shown = box ? box->windowTitle() + ": " + box->text() : QString("?");
      return int(QMessageBox::Ok);
    });
    const int volumes = this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
    QString start;
    if (effectName == "Paint")
    {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the segment was not changed"));
      QScopedPointer<qTarnelSegmentEditorPaintEffect> paint(this->makeEffect<qTarnelSegmentEditorPaintEffect>());
      this->stroke({ { 60, 100 }, { 64, 100 } });
      this->Router->Effect = nullptr;
      start = "Segment not changed: The Paint effect could not change the segment: ";
    }
    else if (effectName == "Mask volume")
    {
      // The effect's own warning box (not run through the application).
      QTimer close;
      close.setInterval(50);
      QObject::connect(&close, &QTimer::timeout, [&shown]() {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
        {
          shown = box->windowTitle() + ": " + box->text();
          box->accept();
        }
      });
      close.start();
      QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect("MaskVolume.py"));
      QVERIFY(effect);
      apply(effect.data(), "MaskvolumeApplyButton");
      close.stop();
      effect->deactivate();
      start = "Mask volume: The volume cannot be masked: ";
    }
    else
    {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the segment was not changed"));
      QScopedPointer<qTarnelSegmentEditorScriptedEffect> effect(this->applicationEffect(effectName + ".py"));
      QVERIFY(effect);
      apply(effect.data(), qPrintable(effectName + "ApplyButton"));
      effect->deactivate();
      start = "Segment not changed: The " + effectName + " effect could not change the segment: ";
    }
    qTarnelApplication::setModalRunner(nullptr);
    const QString expected =
      start + QString("the %1 \"%2\" is under the non-linear transform \"Warp\"")
                .arg(onSegmentation ? "segmentation" : "source volume", QString::fromUtf8(warped->GetName()));
    QVERIFY2(shown.startsWith(expected), qPrintable(shown));
    QVERIFY2(shown.contains("harden the transform"), qPrintable(shown));
    QCOMPARE(this->segmentVoxels("tumor"), before);
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumes);
  }

  void testPerSegmentMasking_data()
  {
    QTest::addColumn<bool>("perSegment");
    QTest::newRow("per segment") << true;
    QTest::newRow("whole segmentation") << false;
  }

  void testPerSegmentMasking()
  {
    // Editable outside all segments: an edit of one segment may change its
    // own voxels; one that is part of a whole-segmentation result may not.
    QFETCH(bool, perSegment);
    this->addBox("tumor", 30, 39, 30, 39, 1, 1);
    this->addBox("brain", 50, 59, 30, 39, 1, 1);
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments);
    vtkNew<vtkOrientedImageData> modifier;
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    modifier->SetImageToWorldMatrix(ijkToRas);
    modifier->SetExtent(20, 69, 20, 49, 1, 1);
    modifier->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    modifier->GetPointData()->GetScalars()->Fill(1);
    QVERIFY(this->Host->Logic->ModifySegmentByLabelmap(this->SegmentationNode, "tumor", modifier,
      qTarnelSegmentEditorAbstractEffect::ModificationModeRemove, nullptr, perSegment, false));
    QCOMPARE(this->segmentVoxels("tumor"), perSegment ? QSet<Voxel>() : boxVoxels(30, 39, 30, 39, 1, 1));
    QCOMPARE(this->segmentVoxels("brain"), boxVoxels(50, 59, 30, 39, 1, 1));
  }

  void testScriptedSourceNames()
  {
    QVERIFY(qTarnelSegmentEditorScriptedEffect::publishClassesToPython());
    QTemporaryDir folder;
    qTarnelSegmentEditorScriptedEffect unbound;
    QCOMPARE(unbound.name(), QString("UnnamedScriptedEffect"));
    QCOMPARE(qTarnelSegmentEditorScriptedLabelEffect().name(), QString("UnnamedScriptedLabelEffect"));
    QCOMPARE(qTarnelSegmentEditorScriptedPaintEffect().name(), QString("UnnamedScriptedPaintEffect"));
    // Other extensions are refused without loading anything.
    QVERIFY(!unbound.setPythonSource(WriteSource(folder.path(), "MyEffects/Grow.PY", "x = 1\n")));
    QVERIFY(!unbound.setPythonSource(WriteSource(folder.path(), "MyEffects/Grow.txt", "x = 1\n")));
    QVERIFY(unbound.pythonSource().isEmpty());
    QVERIFY(!unbound.self());
    // Unbound: no help, no icon, events left to the view, no clone.
    QVERIFY(unbound.helpText().isEmpty());
    QVERIFY(unbound.icon().isNull());
    QVERIFY(!unbound.processInteractionEvents(this->interactor(), vtkCommand::LeftButtonPressEvent, this->red()));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("clone: Failed to call mandatory clone method!"));
    QVERIFY(!unbound.clone());
    QVERIFY(qTarnelSegmentEditorScriptedPaintEffect().helpText().startsWith("<html>Paint with a round brush"));

    // Base bridge: the file's base name is the module, with "Effect" the
    // class; the instance is published under the folder's name.
    const QString grow = WriteSource(folder.path(), "MyEffects/Grow.py",
      QString(GrowSource)
        .replace("SOURCE", qTarnelCorePythonManager::toPythonStringLiteral(folder.path() + "/MyEffects/Grow.py")));
    qTarnelSegmentEditorScriptedEffect* effect = new qTarnelSegmentEditorScriptedEffect();
    QVERIFY(effect->setPythonSource(grow));
    QCOMPARE(effect->pythonSource(), grow);
    QCOMPARE(effect->name(), QString("Grow"));
    QVERIFY(!effect->perSegment());
    QVERIFY(Eval("type(__import__('tarnel').MyEffects).__name__ == 'GrowEffect'").toBool());
    QVERIFY(Eval("'MyEffects' not in __import__('sys').modules").toBool());
    QVERIFY(Eval("hasattr(__import__('sys').modules['Grow'], 'GrowEffect')").toBool());
    PyObject* self = effect->self();
    QVERIFY(self);
    Py_DECREF(self);
    delete effect;

    // Label bridge: the file's base name is module and class.
    const QString smooth = WriteSource(folder.path(), "MyEffects/SmoothEffect.py",
      "class SmoothEffect(object):\n"
      "    def __init__(self, scriptedEffect):\n"
      "        scriptedEffect.name = 'Smooth'\n"
      "    def helpText(self):\n"
      "        return 42\n");
    qTarnelSegmentEditorScriptedLabelEffect label;
    QVERIFY(label.setPythonSource(smooth));
    QCOMPARE(label.name(), QString("Smooth"));
    QVERIFY(Eval("type(__import__('tarnel').SmoothEffect).__name__ == 'SmoothEffect'").toBool());
    QTest::ignoreMessage(QtWarningMsg,
      QRegularExpression(
        "SmoothEffect.py: qTarnelSegmentEditorScriptedLabelEffect: Function 'helpText' is expected to return a string!"));
    QVERIFY(label.helpText().isEmpty());
    // Label effects always work per segment.
    QTest::ignoreMessage(QtCriticalMsg,
      QRegularExpression("Cannot set per-segment flag for label effects! It is always true for this type."));
    label.setPerSegment(false);
    QVERIFY(label.perSegment());
    // A class that is not in the file is an error and keeps nothing.
    qTarnelSegmentEditorScriptedLabelEffect missing;
    QVERIFY(!missing.setPythonSource(WriteSource(folder.path(), "Other.py", "class Something(object):\n    pass\n")));
    QVERIFY(missing.pythonSource().isEmpty());
  }

  void testScriptedSourceKeepsLoadedModules()
  {
    // Effects in folders named like loaded modules, and a file named like
    // one, leave those modules in place.
    QVERIFY(qTarnelSegmentEditorScriptedEffect::publishClassesToPython());
    QTemporaryDir folder;
    Run("import json, string");
    const char* const source = "import tarnel\n"
                               "class %1Effect(object):\n"
                               "    def __init__(self, scriptedEffect):\n"
                               "        scriptedEffect.name = '%2'\n";
    const QString expand = WriteSource(folder.path(), "json/Expand.py", QString(source).arg("Expand", "Expand"));
    const QString shrink = WriteSource(folder.path(), "json/Shrink.py", QString(source).arg("Shrink", "Shrink"));
    qTarnelSegmentEditorScriptedEffect expandEffect;
    QVERIFY(expandEffect.setPythonSource(expand));
    qTarnelSegmentEditorScriptedEffect shrinkEffect;
    QVERIFY(shrinkEffect.setPythonSource(shrink));
    QCOMPARE(expandEffect.name(), QString("Expand"));
    QCOMPARE(shrinkEffect.name(), QString("Shrink"));
    QVERIFY(Eval("hasattr(__import__('sys').modules['json'], 'dumps')").toBool());
    // Each file is a module of its own: the second did not replace the first.
    QVERIFY(Eval("hasattr(__import__('sys').modules['Expand'], 'ExpandEffect')").toBool());
    QVERIFY(Eval("hasattr(__import__('sys').modules['Shrink'], 'ShrinkEffect')").toBool());
    // Bound again (as clones are), the module is not read again.
    Run("import sys; sys.modules['Expand'].marker = 1");
    qTarnelSegmentEditorScriptedEffect again;
    QVERIFY(again.setPythonSource(expand));
    QCOMPARE(Eval("__import__('sys').modules['Expand'].marker").toInt(), 1);

    // A file named like a loaded module without its class is loaded under
    // a name of its own; the loaded module stays, and so on a second bind.
    const QString named = WriteSource(folder.path(), "Mine/string.py", QString(source).arg("string", "Strings"));
    qTarnelSegmentEditorScriptedLabelEffect strings;
    QVERIFY(strings.setPythonSource(named));
    QCOMPARE(strings.name(), QString("Strings"));
    QVERIFY(Eval("hasattr(__import__('sys').modules['string'], 'ascii_letters')").toBool());
    QVERIFY(Eval("not hasattr(__import__('sys').modules['string'], 'stringEffect')").toBool());
    QVERIFY(Eval("hasattr(__import__('sys').modules['string_2'], 'stringEffect')").toBool());
    qTarnelSegmentEditorScriptedLabelEffect stringsAgain;
    QVERIFY(stringsAgain.setPythonSource(named));
    QVERIFY(Eval("'string_3' not in __import__('sys').modules").toBool());

    // A file that fails to run leaves nothing under its name.
    const QString broken = WriteSource(folder.path(), "Mine/Broken.py", "raise RuntimeError('broken on purpose')\n");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("loadSourceAsModule - Failed to load file"));
    qTarnelSegmentEditorScriptedEffect brokenEffect;
    QVERIFY(!brokenEffect.setPythonSource(broken));
    QVERIFY(Eval("'Broken' not in __import__('sys').modules").toBool());
    QVERIFY(brokenEffect.pythonSource().isEmpty());
  }

  void testScriptedEffectForwarding()
  {
    QVERIFY(qTarnelSegmentEditorScriptedEffect::publishClassesToPython());
    QTemporaryDir folder;
    const QString grow = WriteSource(folder.path(), "MyEffects/Grow.py",
      QString(GrowSource)
        .replace("SOURCE", qTarnelCorePythonManager::toPythonStringLiteral(folder.path() + "/MyEffects/Grow.py")));
    qTarnelSegmentEditorScriptedEffect* prototype = new qTarnelSegmentEditorScriptedEffect();
    QVERIFY(prototype->setPythonSource(grow));
    // The factory clones it like a native effect: the clone is bound too.
    qTarnelSegmentEditorEffectFactory* factory = qTarnelSegmentEditorEffectFactory::instance();
    QVERIFY(factory->registerEffect(prototype));
    QList<qTarnelSegmentEditorAbstractEffect*> effects;
    const QList<qTarnelSegmentEditorAbstractEffect*> added = factory->copyEffects(effects);
    QCOMPARE(added.size(), 1);
    QScopedPointer<qTarnelSegmentEditorAbstractEffect> effect(added.first());
    QVERIFY(effect.data() != prototype);
    QCOMPARE(effect->name(), QString("Grow"));
    QCOMPARE(effect->helpText(), QString("Grows the selected segment"));
    QVERIFY(effect->icon().isNull());
    // A cursor that is none gives the default cursor.
    QCOMPARE(effect->createCursor(this->red()).shape(), Qt::ArrowCursor);

    Run("import sys; sys.modules['Grow'].calls.clear()");
    this->Host->wire(effect.data(), this->EditorNode);
    QCOMPARE(effect->integerParameter("Iterations"), 3);
    effect->activate();
    this->Router->Effect = effect.data();
    // The base's activation refreshes the panel before Python's activate.
    QCOMPARE(Eval("__import__('sys').modules['Grow'].calls[-2:] == ['updateGUIFromKSDL', 'activate']").toBool(), true);
    // Python consumes the press: the router aborts it.
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(40, 40));
    QCOMPARE(this->Router->Consumed, 1);
    QVERIFY(
      Eval(QString("__import__('sys').modules['Grow'].calls[-1] == (12, 'vtkGenericRenderWindowInteractor', %1) or "
                   "__import__('sys').modules['Grow'].calls[-1][0] == 12")
             .arg(qTarnelCorePythonManager::toPythonStringLiteral(this->red()->objectName())))
        .toBool());
    // Not a boolean: a warning, and the event is the view's.
    Run("__import__('sys').modules['Grow'].GrowEffect.answer = None");
    QTest::ignoreMessage(QtWarningMsg,
      QRegularExpression("function 'processInteractionEvents' is expected to return a boolean"));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(40, 40));
    QCOMPARE(this->Router->Consumed, 1);
    effect->deactivate();
    QVERIFY(Eval("__import__('sys').modules['Grow'].calls[-1] == 'deactivate'").toBool());
    // Inactive: the panel refresh reaches neither the base nor Python.
    Run("__import__('sys').modules['Grow'].calls.clear()");
    effect->updateGUIFromKSDL();
    QVERIFY(Eval("__import__('sys').modules['Grow'].calls == []").toBool());
    this->Router->Effect = nullptr;
  }

  void testScriptedPaintInView()
  {
    QVERIFY(qTarnelSegmentEditorScriptedEffect::publishClassesToPython());
    QTemporaryDir folder;
    const QString source = folder.path() + "/PyPaintEffect.py";
    WriteSource(folder.path(), "PyPaintEffect.py",
      QString(PyPaintSource).replace("SOURCE", qTarnelCorePythonManager::toPythonStringLiteral(source)));
    QScopedPointer<qTarnelSegmentEditorScriptedPaintEffect> prototype(new qTarnelSegmentEditorScriptedPaintEffect());
    QVERIFY(prototype->setPythonSource(source));
    QScopedPointer<qTarnelSegmentEditorAbstractEffect> clone(prototype->clone());
    qTarnelSegmentEditorPaintEffect* effect = qobject_cast<qTarnelSegmentEditorPaintEffect*>(clone.data());
    QVERIFY(effect);
    QCOMPARE(effect->name(), QString("PyPaint"));
    // The Paint effect's help text and icon where Python has none.
    QVERIFY(effect->helpText().startsWith("<html>Paint with a round brush"));
    QVERIFY(!effect->icon().isNull());
    this->Host->wire(effect, this->EditorNode);
    effect->setCommonParameter("BrushDiameterIsRelative", 0);
    effect->setCommonParameter("BrushAbsoluteDiameter", 5.0);
    effect->activate();
    this->Router->Effect = effect;

    // Python writes the stroke with the Paint effect's brush: the same voxels
    // as the native effect.
    const QList<QPoint> path{ { 60, 100 }, { 61, 100 }, { 64, 100 }, { 71, 100 }, { 71, 104 } };
    this->stroke(path);
    QCOMPARE(Eval("__import__('sys').modules['PyPaintEffect'].PyPaintEffect.applied").toInt(), 1);
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels(path));
    QCOMPARE(this->Host->UndoStates, 1);
    // Erasing through Python.
    Run("__import__('sys').modules['PyPaintEffect'].PyPaintEffect.mode = 'erase'");
    const QList<QPoint> erasePath{ { 64, 96 }, { 64, 106 } };
    this->stroke(erasePath);
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels(path) - this->brushVoxels(erasePath));
    // A paintApply that returns None has painted (nothing).
    Run("__import__('sys').modules['PyPaintEffect'].PyPaintEffect.mode = 'none'");
    this->stroke({ { 100, 100 }, { 102, 100 } });
    QCOMPARE(this->segmentVoxels("tumor"), this->brushVoxels(path) - this->brushVoxels(erasePath));
    // One that raises leaves the stroke to the Paint effect.
    Run("__import__('sys').modules['PyPaintEffect'].PyPaintEffect.mode = 'raise'");
    this->stroke({ { 100, 100 }, { 102, 100 } });
    QCOMPARE(this->segmentVoxels("tumor"),
      (this->brushVoxels(path) - this->brushVoxels(erasePath)) + this->brushVoxels({ { 100, 100 }, { 102, 100 } }));
    QCOMPARE(Eval("__import__('sys').modules['PyPaintEffect'].PyPaintEffect.applied").toInt(), 4);
    this->Router->Effect = nullptr;
  }
};

int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The effects' filters come from the segmentations logic library's Python
  // module, which the application imports from the modules folder.
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR ":" TARNEL_LOADABLE_MODULES_DIR);
  QCoreApplication::setOrganizationName("TarnelEditorEffectsViewTest");
  QCoreApplication::setApplicationName("TarnelEditorEffectsViewTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSegmentationsEditorEffectsViewTests";
  char testing[] = "--testing";
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelSegmentationsEditorEffectsViewTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSegmentationsEditorEffectsViewTest.moc"
