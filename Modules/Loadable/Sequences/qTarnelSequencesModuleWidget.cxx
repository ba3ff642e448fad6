/*
 * Runs the panel of the Sequences module: one page picks a browser node, plays it and edits its
 * synchronized sequences in a table, another edits a single sequence, and a chart follows the
 * crosshair through the items of the master sequence. User edits go from the widgets through slots
 * into the browser node; node events come back through updateWidgetFromKSDL(), which writes to the
 * widgets with their signals blocked so that the two directions do not chase each other. A new
 * browser, whether it comes from the panel, the tool bar or the application, goes through
 * setActiveBrowserNode(). VTK observations are dropped by exit() and renewed by enter(), while the
 * Qt connections are made once and stay. Rows and their cell widgets refer to sequences by node ID
 * and not by pointer.
 */
#include "qTarnelSequencesModuleWidget.h"

#include "qTarnelSequencesModule.h"
#include "ui_qTarnelSequencesModuleWidget.h"

#include <qKSDLSequenceBrowserPlayWidget.h>
#include <qKSDLSequenceEditWidget.h>
#include <qKSDLSequenceBrowserSeekWidget.h>
#include <qKSDLSequenceBrowserToolBar.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkTarnelSequencesLogic.h>

#include <qKSDLNodeComboBox.h>

#include <ctkCollapsibleButton.h>
#include <ctkVTKChartView.h>

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLTransformNode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vtkAbstractTransform.h>
#include <vtkAxis.h>
#include <vtkChartXY.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlot.h>
#include <vtkSmartPointer.h>
#include <vtkTable.h>
#include <vtkWeakPointer.h>

#include <cmath>

namespace
{
// Columns of the table of synchronized sequences. The order matters: setup() lets the user resize
// the first two and sizes everything from PlaybackColumn up to NumberOfColumns to its contents, so
// a new check box column belongs in that range.
enum Columns
{
  // The only column with table items; each item keeps the ID of its sequence under Qt::UserRole,
  // which is how a row is matched with its sequence.
  NameColumn = 0,
  ProxyColumn,
  PlaybackColumn,
  RecordingColumn,
  OverwriteProxyNameColumn,
  SaveChangesColumn,
  NumberOfColumns
};
// Dynamic property that the selector and check boxes of a row carry, so that slots shared by all
// rows can tell which sequence the sender belongs to. An ID can be looked up again after the
// sequence has left the scene, where a stored pointer would dangle.
const char* SequenceIDProperty = "KSDLNodeID";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSequencesModuleWidgetPrivate : public Ui_qTarnelSequencesModuleWidget
{
  Q_DECLARE_PUBLIC(qTarnelSequencesModuleWidget);

public:
  qTarnelSequencesModuleWidgetPrivate(qTarnelSequencesModuleWidget& object)
    : q_ptr(&object)
  {
  }
  // Hides the generated method of the same name, calls it, and then ties the child widgets to the
  // scene of the panel.
  void setupUi(qTarnelSequencesModuleWidget* widget);
  /// Observes the scene events the panel follows while it is shown.
  void connectSceneEvents(vtkKSDLScene* scene);
  // Null when the module has no logic of the expected type; the slots that use it return without a
  // change in that case.
  vtkTarnelSequencesLogic* logic() const;
  // Null when the panel has no Sequences module behind it, so callers test the result before use.
  qKSDLSequenceBrowserToolBar* toolBar() const;
  // Class names of the registered node types that report copyable content. They are the proxy
  // types offered for a sequence that has no data class yet; the list is empty without a scene.
  QStringList proxyNodeClasses();

  qTarnelSequencesModuleWidget* q_ptr;
  // Set by the first enter(). The Qt connections survive exit(), so making them again would run
  // each slot once more per visit.
  bool ConnectionsMade = false;
  // The browser shown in the panel, and also the "old" object when observations move to another
  // browser. It must therefore keep the previous node until the reconnecting is done. Being weak,
  // it turns null when the node is deleted.
  vtkWeakPointer<vtkKSDLSequenceBrowserNode> ActiveBrowserNode;
  // The master sequence whose modifications are observed at present. Comparing against it lets
  // updateWidgetFromKSDL() reconnect only when the master really changed.
  vtkWeakPointer<vtkKSDLSequenceNode> ObservedMasterSequence;

  // Data behind the plots: one row per sequence item, the item number in column 0 and up to three
  // values in columns 1 to 3. It is reused from one chart update to the next.
  vtkSmartPointer<vtkTable> ChartTable;
  // The crosshair whose cursor moves redraw the chart; null outside enter() and exit(), or when
  // the scene has none.
  vtkWeakPointer<vtkKSDLCrosshairNode> CrosshairNode;

  // Creates the table with its four columns. It has to run after setupUi(), because clearing the
  // chart reads the chart view pointer.
  void initChart();
  // Takes the lines off the chart; the values in the table stay.
  void clearChart();
  // Looks up the first crosshair node of the scene and moves the cursor observation to it, or to
  // nothing when there is no scene or no crosshair.
  void setAndObserveCrosshairNode();
  // Plots what the master sequence holds at the cursor. The type of the first item decides: a
  // scalar volume gives one line per voxel component, a transform gives the displacement of the
  // cursor point along three axes.
  void updateInteractiveCharting();
};

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::initChart()
{
  this->ChartTable = vtkSmartPointer<vtkTable>::New();
  // The columns are float arrays without exception, because the chart update casts them to
  // vtkFloatArray before writing. Three value columns also set the limit of three lines per chart.
  for (const char* name : { "X axis", "Y1 axis", "Y2 axis", "Y3 axis" })
  {
    vtkNew<vtkFloatArray> column;
    column->SetName(name);
    this->ChartTable->AddColumn(column);
  }
  this->clearChart();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::clearChart()
{
  vtkChartXY* chart = this->ChartView_iCharting ? this->ChartView_iCharting->chart() : nullptr;
  for (int i = 0; chart && i < 3; ++i)
  {
    // Removing a plot moves the later ones down, so index 0 is right each time. Three passes cover
    // the largest chart drawn here; with a single line on the chart, the second and third call
    // find nothing to remove.
    chart->RemovePlot(0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::setAndObserveCrosshairNode()
{
  Q_Q(qTarnelSequencesModuleWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  vtkKSDLCrosshairNode* crosshair =
    scene ? vtkKSDLCrosshairNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLCrosshairNode")) : nullptr;
  // CrosshairNode still holds the previous node here, which is how its observation gets dropped.
  // Assigning the new node before this call would make old and new the same.
  q->qvtkReconnect(this->CrosshairNode, crosshair, vtkKSDLCrosshairNode::CursorPositionModifiedEvent, q,
    SLOT(updateChart()));
  this->CrosshairNode = crosshair;
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::updateInteractiveCharting()
{
  if (!this->CrosshairNode)
  {
    qWarning("qTarnelSequencesModuleWidgetPrivate::updateInteractiveCharting failed: crosshair node is not available");
    this->clearChart();
    return;
  }
  vtkKSDLSequenceBrowserNode* browser = this->ActiveBrowserNode;
  vtkKSDLSequenceNode* master = browser ? browser->GetMasterSequenceNode() : nullptr;
  double cursor[3] = { 0, 0, 0 };
  // A false return is taken as the cursor having no position, and then the chart is emptied
  // instead of showing values of an earlier point.
  if (!master || !this->CrosshairNode->GetCursorPositionRAS(cursor))
  {
    this->clearChart();
    return;
  }
  // Null when the master has no proxy or one that cannot be transformed; the cursor is then used
  // in world coordinates as it is.
  vtkKSDLTransformableNode* proxy = vtkKSDLTransformableNode::SafeDownCast(browser->GetProxyNode(master));
  const int count = master->GetNumberOfDataNodes();
  vtkChartXY* chart = this->ChartView_iCharting->chart();
  // The rows must exist before setValue() runs, since SetValue() on a VTK array neither grows the
  // array nor checks the index.
  this->ChartTable->SetNumberOfRows(count);
  auto setValue = [this](int row, int column, double value) {
    vtkFloatArray::SafeDownCast(this->ChartTable->GetColumn(column))->SetValue(row, static_cast<float>(value));
  };
  // The first item stands for the whole sequence when the kind of chart is chosen; later items of
  // another kind are dealt with one by one in the loops.
  vtkKSDLNode* first = master->GetNthDataNode(0);
  if (vtkKSDLScalarVolumeNode* firstVolume = vtkKSDLScalarVolumeNode::SafeDownCast(first))
  {
    vtkImageData* firstImage = firstVolume->GetImageData();
    const int components = firstImage ? firstImage->GetNumberOfScalarComponents() : 0;
    // The table has three value columns, so an image with four components could not be stored, and
    // one without an image has nothing to plot.
    if (components < 1 || components > 3)
    {
      return;
    }
    vtkNew<vtkGeneralTransform> worldToProxy;
    if (proxy && proxy->GetParentTransformNode())
    {
      // The items are seen under the transform of the proxy, so the cursor has to go from world to
      // proxy coordinates before it is looked up in a volume. Without a parent transform
      // worldToProxy stays the identity.
      proxy->GetParentTransformNode()->GetTransformFromWorld(worldToProxy);
    }
    // Counts the items that have a voxel under the cursor. Zeros alone would still draw a flat
    // line, so the lines are added only if this is above zero.
    int valid = 0;
    for (int item = 0; item < count; ++item)
    {
      setValue(item, 0, item);
      for (int c = 1; c <= components; ++c)
      {
        // Zeros go in before the checks below can skip the item; the table is reused, and a
        // skipped row would otherwise show the values of the previous cursor position.
        setValue(item, c, 0.0);
      }
      // Items that are no scalar volume of as many components (a mixed
      // sequence) read as zero.
      vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(master->GetNthDataNode(item));
      vtkImageData* image = volume ? volume->GetImageData() : nullptr;
      if (!image || image->GetNumberOfScalarComponents() < components)
      {
        continue;
      }
      vtkNew<vtkMatrix4x4> rasToIJK;
      // Taken from each item anew, as the volumes of a sequence may differ in origin, spacing or
      // orientation.
      volume->GetRASToIJKMatrix(rasToIJK);
      double proxyPoint[3];
      worldToProxy->TransformPoint(cursor, proxyPoint);
      // The fourth coordinate of 1 makes the translation part of the matrix count.
      const double in[4] = { proxyPoint[0], proxyPoint[1], proxyPoint[2], 1.0 };
      double ijk[4];
      rasToIJK->MultiplyPoint(in, ijk);
      int voxel[3];
      int extent[6];
      // The extent gives the first and last voxel index per axis, both included, and need not
      // start at 0.
      image->GetExtent(extent);
      bool inside = true;
      for (int axis = 0; axis < 3; ++axis)
      {
        // Rounds to the nearest voxel on both sides of zero, because the cast cuts toward zero.
        // 2.6 becomes 3.1 and then 3; -0.4 becomes -0.9 and then 0; -0.6 becomes -1.1 and then -1,
        // which lies outside an extent that starts at 0. Adding 0.5 in every case would turn -0.6
        // into voxel 0.
        voxel[axis] = static_cast<int>(ijk[axis] >= 0 ? ijk[axis] + 0.5 : ijk[axis] - 0.5);
        inside = inside && voxel[axis] >= extent[2 * axis] && voxel[axis] <= extent[2 * axis + 1];
      }
      if (!inside)
      {
        continue;
      }
      ++valid;
      for (int c = 0; c < components; ++c)
      {
        // Component c goes to column c + 1, as column 0 holds the item number.
        setValue(item, c + 1, image->GetScalarComponentAsDouble(voxel[0], voxel[1], voxel[2], c));
      }
    }
    // Writing single values does not change the modification time of the table, so it is marked by
    // hand.
    this->ChartTable->Modified();
    // The lines are made afresh at each update; without this step every cursor move would add up
    // to three more.
    this->clearChart();
    if (valid > 0)
    {
      // In vtkChartXY axis 0 is the left one and axis 1 the bottom one, hence values first and
      // time second. The bottom axis counts items and does not show their index values.
      chart->GetAxis(0)->SetTitle(qTarnelSequencesModuleWidget::tr("Signal Intensity").toUtf8().constData());
      chart->GetAxis(1)->SetTitle(qTarnelSequencesModuleWidget::tr("Time").toUtf8().constData());
      for (int c = 1; c <= components; ++c)
      {
        vtkPlot* line = chart->AddPlot(vtkChart::LINE);
        line->SetInputData(this->ChartTable, 0, c);
      }
    }
    // Also needed when no line was added, so that the emptied chart appears on screen.
    this->ChartView_iCharting->scheduleRender();
    return;
  }
  if (vtkKSDLTransformNode::SafeDownCast(first))
  {
    for (int item = 0; item < count; ++item)
    {
      // Starts as the cursor itself, so an item that is no transform, or has none set, gives a
      // displacement of 0 on all axes.
      double moved[3] = { cursor[0], cursor[1], cursor[2] };
      vtkKSDLTransformNode* transformNode = vtkKSDLTransformNode::SafeDownCast(master->GetNthDataNode(item));
      vtkAbstractTransform* transform = transformNode ? transformNode->GetTransformToParent() : nullptr;
      if (transform)
      {
        transform->TransformPoint(cursor, moved);
      }
      setValue(item, 0, item);
      for (int axis = 0; axis < 3; ++axis)
      {
        // Stores how far the item moves the cursor point along each axis. A pure translation by
        // (5, 0, -2) gives 5, 0 and -2 wherever the cursor is; a rotation or a warp gives values
        // that depend on the point.
        setValue(item, axis + 1, moved[axis] - cursor[axis]);
      }
    }
    this->ChartTable->Modified();
    this->clearChart();
    chart->GetAxis(0)->SetTitle(qTarnelSequencesModuleWidget::tr("Displacement").toUtf8().constData());
    chart->GetAxis(1)->SetTitle(qTarnelSequencesModuleWidget::tr("Time").toUtf8().constData());
    // Red, green and blue for the first, second and third coordinate, each with full opacity.
    const unsigned char colors[3][4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
    for (int axis = 0; axis < 3; ++axis)
    {
      vtkPlot* line = chart->AddPlot(vtkChart::LINE);
      line->SetInputData(this->ChartTable, 0, axis + 1);
      line->SetColor(colors[axis][0], colors[axis][1], colors[axis][2], colors[axis][3]);
    }
    this->ChartView_iCharting->scheduleRender();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::setupUi(qTarnelSequencesModuleWidget* widget)
{
  // The class name is needed: a plain setupUi(widget) would call this method again without end. It
  // also comes first, since it creates the child widgets used below.
  this->Ui_qTarnelSequencesModuleWidget::setupUi(widget);
  // A tab widget asks for the width of its widest page, shown or not: the
  // panel takes the width the pages need at least (their rows break), not
  // the width the edit page's rows would like.
  this->mainTabWidget->setSizePolicy(QSizePolicy::Ignored, this->mainTabWidget->sizePolicy().verticalPolicy());
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SequenceEditWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // These selectors get each new scene by signal. The proxy selectors inside the table are not in
  // this list, as they are given the scene when their row is built.
  for (qKSDLNodeComboBox* selector :
    { this->KSDLNodeComboBox_ActiveBrowser, this->KSDLNodeComboBox_SynchronizeSequenceNode,
      this->KSDLNodeComboBox_MasterSequence, this->KSDLNodeComboBox_Sequence })
  {
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), selector, SLOT(setKSDLScene(vtkKSDLScene*)));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidgetPrivate::connectSceneEvents(vtkKSDLScene* scene)
{
  Q_Q(qTarnelSequencesModuleWidget);
  // Reconnecting keeps a single observation per event, although both enter() and setKSDLScene()
  // come through here.
  q->qvtkReconnect(scene, vtkKSDLScene::NodeAddedEvent, q, SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  q->qvtkReconnect(scene, vtkKSDLScene::NodeRemovedEvent, q, SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  q->qvtkReconnect(scene, vtkKSDLScene::EndImportEvent, q, SLOT(onKSDLSceneEndImportEvent()));
  q->qvtkReconnect(scene, vtkKSDLScene::EndBatchProcessEvent, q, SLOT(onKSDLSceneEndBatchProcessEvent()));
  q->qvtkReconnect(scene, vtkKSDLScene::EndCloseEvent, q, SLOT(onKSDLSceneEndCloseEvent()));
  q->qvtkReconnect(scene, vtkKSDLScene::EndRestoreEvent, q, SLOT(onKSDLSceneEndRestoreEvent()));
}

//-----------------------------------------------------------------------------
vtkTarnelSequencesLogic* qTarnelSequencesModuleWidgetPrivate::logic() const
{
  Q_Q(const qTarnelSequencesModuleWidget);
  return vtkTarnelSequencesLogic::SafeDownCast(q->logic());
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserToolBar* qTarnelSequencesModuleWidgetPrivate::toolBar() const
{
  Q_Q(const qTarnelSequencesModuleWidget);
  qTarnelSequencesModule* module = qobject_cast<qTarnelSequencesModule*>(q->module());
  if (!module)
  {
    qWarning("qTarnelSequencesModuleWidget::toolBar failed: module is not set");
    return nullptr;
  }
  return module->toolBar();
}

//-----------------------------------------------------------------------------
QStringList qTarnelSequencesModuleWidgetPrivate::proxyNodeClasses()
{
  Q_Q(qTarnelSequencesModuleWidget);
  QStringList classes;
  vtkKSDLScene* scene = q->ksdlScene();
  if (!scene)
  {
    return classes;
  }
  for (int n = 0; n < scene->GetNumberOfRegisteredNodeClasses(); ++n)
  {
    vtkKSDLNode* prototype = scene->GetNthRegisteredNodeClass(n);
    // The prototype is one object per registered class and serves only to ask about the class.
    if (prototype && prototype->HasCopyContent())
    {
      classes << prototype->GetClassName();
    }
  }
  return classes;
}

//-----------------------------------------------------------------------------
qTarnelSequencesModuleWidget::qTarnelSequencesModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSequencesModuleWidgetPrivate(*this))
{
}

qTarnelSequencesModuleWidget::~qTarnelSequencesModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::setup()
{
  Q_D(qTarnelSequencesModuleWidget);
  d->setupUi(this);
  this->Superclass::setup();
  // Must follow setupUi(): until then the chart view pointer that clearChart() tests has no
  // defined value.
  d->initChart();
  d->pushButton_AddSequenceNode->setIcon(QIcon(":/Icons/Add.png"));
  d->pushButton_RemoveSequenceNode->setIcon(QIcon(":/Icons/Remove.png"));
  QHeaderView* header = d->tableWidget_SynchronizedSequenceNodes->horizontalHeader();
  header->setSectionResizeMode(NameColumn, QHeaderView::Interactive);
  header->setSectionResizeMode(ProxyColumn, QHeaderView::Interactive);
  // The check box columns need no more room than their contents; only name and proxy can be
  // dragged by the user, starting from the widths given below.
  for (int column = PlaybackColumn; column < NumberOfColumns; ++column)
  {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  header->setStretchLastSection(false);
  d->tableWidget_SynchronizedSequenceNodes->setColumnWidth(NameColumn, 200);
  d->tableWidget_SynchronizedSequenceNodes->setColumnWidth(ProxyColumn, 200);
  // cellChanged is emitted for changes made by the program too. Refreshing the table blocks its
  // signals, so that this slot hears only of names typed by the user.
  connect(d->tableWidget_SynchronizedSequenceNodes, SIGNAL(cellChanged(int, int)), this,
    SLOT(sequenceNodeNameEdited(int, int)));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::enter()
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qCritical("Entering the Sequences module failed, scene is invalid");
    d->setAndObserveCrosshairNode();
    this->Superclass::enter();
    return;
  }
  // exit() dropped the scene observations, so each visit makes them again, unlike the connections
  // guarded by ConnectionsMade.
  d->connectSceneEvents(scene);
  // Called by hand because the selector may already show a sequence before its signal is
  // connected, or while this is the first visit; the edit page would stay empty until the next
  // choice.
  this->onSequenceNodeSelectionChanged();
  if (!d->ConnectionsMade)
  {
    connect(d->mainTabWidget, SIGNAL(currentChanged(int)), this, SLOT(onCurrentTabChanged()));
    connect(d->KSDLNodeComboBox_Sequence, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
      SLOT(onSequenceNodeSelectionChanged()));
    connect(d->KSDLNodeComboBox_ActiveBrowser, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
      SLOT(activeBrowserNodeChanged(vtkKSDLNode*)));
    connect(d->KSDLNodeComboBox_MasterSequence, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
      SLOT(sequenceNodeChanged(vtkKSDLNode*)));
    connect(d->checkBox_PlaybackItemSkippingEnabled, SIGNAL(toggled(bool)), this,
      SLOT(playbackItemSkippingEnabledChanged(bool)));
    connect(d->checkBox_RecordMasterOnly, SIGNAL(toggled(bool)), this, SLOT(recordMasterOnlyChanged(bool)));
    connect(d->comboBox_RecordingSamplingMode, SIGNAL(currentIndexChanged(int)), this,
      SLOT(recordingSamplingModeChanged(int)));
    connect(d->comboBox_IndexDisplayMode, SIGNAL(currentIndexChanged(int)), this, SLOT(indexDisplayModeChanged(int)));
    // textEdited reports typing only. textChanged would also report the setText() call in
    // updateWidgetFromKSDL().
    connect(d->lineEdit_IndexDisplayFormat, SIGNAL(textEdited(QString)), this,
      SLOT(indexDisplayFormatChanged(QString)));
    connect(d->pushButton_AddSequenceNode, SIGNAL(clicked()), this, SLOT(onAddSequenceNodeButtonClicked()));
    connect(d->pushButton_RemoveSequenceNode, SIGNAL(clicked()), this, SLOT(onRemoveSequenceNodesButtonClicked()));
    if (qKSDLSequenceBrowserToolBar* toolBar = d->toolBar())
    {
      // The tool bar drives the panel and setActiveBrowserNode() drives the tool bar. The circle
      // ends there, because the tool bar is only set when it shows another browser.
      connect(toolBar, SIGNAL(activeBrowserNodeChanged(vtkKSDLNode*)), this,
        SLOT(activeBrowserNodeChanged(vtkKSDLNode*)));
    }
    d->ConnectionsMade = true;
  }
  if (scene->GetFirstNodeByClass("vtkKSDLSequenceBrowserNode"))
  {
    // The panel's own browser: one the tool bar was given meanwhile (as an
    // edited node for the tool bar only) does not replace it.
    vtkKSDLNode* current = d->KSDLNodeComboBox_ActiveBrowser->currentNode();
    vtkKSDLSequenceBrowserNode* browser = current && current->IsA("vtkKSDLSequenceBrowserNode")
                                            ? static_cast<vtkKSDLSequenceBrowserNode*>(current)
                                            : nullptr;
    // Observations were dropped by exit(): renew them even for the same node.
    d->ActiveBrowserNode = nullptr;
    this->setActiveBrowserNode(browser);
  }
  else
  {
    // A scene without any browser gets one, so that the panel has a node to work on as soon as it
    // is entered.
    vtkKSDLNode* browser = scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode");
    d->ActiveBrowserNode = nullptr;
    this->setActiveBrowserNode(vtkKSDLSequenceBrowserNode::SafeDownCast(browser));
  }
  d->CrosshairNode = nullptr; // observations were dropped by exit()
  d->setAndObserveCrosshairNode();
  this->Superclass::enter();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::exit()
{
  Q_D(qTarnelSequencesModuleWidget);
  this->Superclass::exit();
  // Drops the VTK observations of this widget in one go: scene, browser, master sequence and
  // crosshair. A closed panel then does not follow cursor moves or scene changes.
  this->qvtkDisconnectAll();
  // Forgotten along with its observation. If it were kept, the next updateWidgetFromKSDL() would
  // find the same master and not observe it again.
  d->ObservedMasterSequence = nullptr;
  d->CrosshairNode = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelSequencesModuleWidget);
  if (scene == this->ksdlScene())
  {
    return;
  }
  // The base class goes first, because the selectors follow the scene signal of the widget and the
  // current browser is read from one of them below.
  this->Superclass::setKSDLScene(scene);
  // While the panel is closed the scene is not observed; the next enter() takes care of that.
  if (scene && this->isEntered())
  {
    d->connectSceneEvents(scene);
  }
  vtkKSDLNode* current = d->KSDLNodeComboBox_ActiveBrowser->currentNode();
  this->setActiveBrowserNode(vtkKSDLSequenceBrowserNode::SafeDownCast(current));
  if (this->isEntered())
  {
    d->setAndObserveCrosshairNode();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::updateChart()
{
  Q_D(qTarnelSequencesModuleWidget);
  // Runs on every cursor move, so the work of reading all items is done only while the charting
  // button is pressed.
  if (d->pushButton_iCharting && d->pushButton_iCharting->isChecked())
  {
    d->updateInteractiveCharting();
  }
}

//-----------------------------------------------------------------------------
ctkVTKChartView* qTarnelSequencesModuleWidget::chartView() const
{
  Q_D(const qTarnelSequencesModuleWidget);
  return d->ChartView_iCharting;
}

//-----------------------------------------------------------------------------
bool qTarnelSequencesModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString /*context*/)
{
  // Returns true when the node was a browser or a sequence and was taken up, false for any other
  // node or null. The role is looked at for browsers only.
  Q_D(qTarnelSequencesModuleWidget);
  if (vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(node))
  {
    if (role == "toolbar")
    {
      // Only the tool bar changes; the panel, which follows the tool bar's
      // choices otherwise, keeps its own browser.
      if (qKSDLSequenceBrowserToolBar* toolBar = d->toolBar())
      {
        // Keeps activeBrowserNodeChanged of the tool bar from reaching the slot of the panel,
        // which would switch the panel as well.
        QSignalBlocker blocker(toolBar);
        toolBar->setActiveBrowserNode(browser);
      }
      return true;
    }
    d->mainTabWidget->setCurrentIndex(0);
    d->KSDLNodeComboBox_ActiveBrowser->setCurrentNode(browser);
    // Before the first enter() the selector is not yet connected, so the browser is set directly
    // too. Once it is connected, this second call ends at the early return for a browser that is
    // already observed.
    this->setActiveBrowserNode(browser);
    return true;
  }
  if (vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(node))
  {
    // The page is switched before the sequence is set: onSequenceNodeSelectionChanged() opens the
    // candidate nodes of an empty sequence only while the edit page is the current one.
    d->mainTabWidget->setCurrentIndex(1);
    d->KSDLNodeComboBox_Sequence->setCurrentNode(sequence);
    this->setActiveSequenceNode(sequence);
    return true;
  }
  return false;
}

//-----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* qTarnelSequencesModuleWidget::activeBrowserNode() const
{
  Q_D(const qTarnelSequencesModuleWidget);
  return d->ActiveBrowserNode;
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::activeBrowserNodeChanged(vtkKSDLNode* node)
{
  // Slot for the selector and the tool bar. A null node, or one that is no browser, leaves the
  // panel without a browser.
  this->setActiveBrowserNode(vtkKSDLSequenceBrowserNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::setActiveBrowserNode(vtkKSDLSequenceBrowserNode* browserNode)
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || scene->IsBatchProcessing())
  {
    // The panel does not change its browser while the scene is in a batch.
    return;
  }
  // Being the same node is not enough to stop here: it must also still be observed, which it is
  // not after exit(). A null browser always goes on, so that the widgets are cleared.
  if (d->ActiveBrowserNode == browserNode && browserNode &&
      this->qvtkIsConnected(browserNode, vtkCommand::ModifiedEvent))
  {
    return;
  }
  // Two events are followed, changes of the browser itself and changes in the content of its
  // sequences. Both calls need the previous node in ActiveBrowserNode, so the assignment comes
  // after them.
  this->qvtkReconnect(d->ActiveBrowserNode, browserNode, vtkCommand::ModifiedEvent, this,
    SLOT(onActiveBrowserNodeModified(vtkObject*)));
  this->qvtkReconnect(d->ActiveBrowserNode, browserNode, vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this,
    SLOT(onActiveBrowserNodeModified(vtkObject*)));
  d->ActiveBrowserNode = browserNode;
  {
    // Without the blocker the selector would report the change and call this method again from
    // within.
    QSignalBlocker blocker(d->KSDLNodeComboBox_ActiveBrowser);
    d->KSDLNodeComboBox_ActiveBrowser->setCurrentNode(browserNode);
  }
  d->sequenceBrowserPlayWidget->setKSDLSequenceBrowserNode(browserNode);
  d->sequenceBrowserSeekWidget->setKSDLSequenceBrowserNode(browserNode);
  // The tool bar follows the panel.
  qKSDLSequenceBrowserToolBar* toolBar = d->toolBar();
  // The comparison ends the exchange with the tool bar, which reports each new browser back to the
  // panel.
  if (toolBar && toolBar->activeBrowserNode() != browserNode)
  {
    toolBar->setActiveBrowserNode(browserNode);
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::onActiveBrowserNodeModified(vtkObject* /*caller*/)
{
  this->updateWidgetFromKSDL();
}

void qTarnelSequencesModuleWidget::onKSDLInputSequenceInputNodeModified(vtkObject* /*caller*/)
{
  // The table shows the name and data class of the master, so it has to be refreshed when the
  // master itself changes and not just the browser.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::updateWidgetFromKSDL()
{
  // Copies the state of the nodes into the widgets and never the other way. Each setter below is
  // behind a signal blocker; otherwise its slot would write to the browser, whose event would
  // start another update. Without a browser the sections are disabled, the controls keep their
  // last values and the table is emptied.
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLSequenceBrowserNode* browser = d->ActiveBrowserNode;
  d->SynchronizedBrowsingSection->setEnabled(browser != nullptr);
  d->PlottingSection->setEnabled(browser != nullptr);
  d->AdvancedSection->setEnabled(browser != nullptr);
  vtkKSDLSequenceNode* master = browser ? browser->GetMasterSequenceNode() : nullptr;
  {
    QSignalBlocker blocker(d->KSDLNodeComboBox_MasterSequence);
    d->KSDLNodeComboBox_MasterSequence->setCurrentNode(master);
  }
  // setMasterSequenceNode() may already have moved the observation, and then there is nothing to
  // do here.
  if (master != d->ObservedMasterSequence)
  {
    this->qvtkReconnect(d->ObservedMasterSequence, master, vtkCommand::ModifiedEvent, this,
      SLOT(onKSDLInputSequenceInputNodeModified(vtkObject*)));
    d->ObservedMasterSequence = master;
  }
  if (browser)
  {
    QSignalBlocker b1(d->checkBox_PlaybackItemSkippingEnabled);
    d->checkBox_PlaybackItemSkippingEnabled->setChecked(browser->GetPlaybackItemSkippingEnabled());
    QSignalBlocker b2(d->checkBox_RecordMasterOnly);
    d->checkBox_RecordMasterOnly->setChecked(browser->GetRecordMasterOnly());
    QSignalBlocker b3(d->comboBox_RecordingSamplingMode);
    // The list position is used directly as the mode, here and in recordingSamplingModeChanged().
    // The entries in the form must therefore keep the order of the mode constants; the index
    // display mode below works alike.
    d->comboBox_RecordingSamplingMode->setCurrentIndex(browser->GetRecordingSamplingMode());
    QSignalBlocker b4(d->comboBox_IndexDisplayMode);
    d->comboBox_IndexDisplayMode->setCurrentIndex(browser->GetIndexDisplayMode());
    // The cursor stays where the user had it.
    QSignalBlocker b5(d->lineEdit_IndexDisplayFormat);
    // Setting a text sends the cursor to its end. Every accepted key stroke changes the browser
    // and comes back here, so typing in the middle of the format would jump to the end after each
    // character.
    const int cursor = d->lineEdit_IndexDisplayFormat->cursorPosition();
    d->lineEdit_IndexDisplayFormat->setText(QString::fromUtf8(browser->GetIndexDisplayFormat()));
    d->lineEdit_IndexDisplayFormat->setCursorPosition(cursor);
    // The format applies to index values only; in the other display mode the field is greyed out.
    d->lineEdit_IndexDisplayFormat->setEnabled(
      browser->GetIndexDisplayMode() == vtkKSDLSequenceBrowserNode::IndexDisplayAsIndexValue);
  }
  this->refreshSynchronizedSequenceNodesTable();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::refreshSynchronizedSequenceNodesTable()
{
  Q_D(qTarnelSequencesModuleWidget);
  QTableWidget* table = d->tableWidget_SynchronizedSequenceNodes;
  vtkKSDLSequenceBrowserNode* browser = d->ActiveBrowserNode;
  if (browser && (browser->GetRecordingActive() || browser->GetPlaybackActive()))
  {
    // The table stays as it is while the browser plays or records.
    return;
  }
  // Setting the text of a name item would otherwise count as an edit by the user and reach
  // sequenceNodeNameEdited().
  QSignalBlocker blocker(table);
  std::vector<vtkKSDLSequenceNode*> sequences;
  if (browser && browser->GetMasterSequenceNode())
  {
    // The second argument includes the master in the list. Without a browser or master the list
    // stays empty, and the table ends up with no rows.
    browser->GetSynchronizedSequenceNodes(sequences, true);
  }
  // Rows are rebuilt only when the sequences change, so that a proxy
  // selector the user has open is not replaced under the mouse.
  bool sameRows = table->rowCount() == static_cast<int>(sequences.size());
  // Rows are kept only if the IDs agree one by one and in order. A table showing A, B is rebuilt
  // for the list B, A even though the number of rows is the same.
  for (int row = 0; sameRows && row < table->rowCount(); ++row)
  {
    QTableWidgetItem* item = table->item(row, NameColumn);
    sameRows = item && item->data(Qt::UserRole).toString() == QString::fromUtf8(sequences[row]->GetID());
  }
  if (!sameRows)
  {
    // Drops the items and cell widgets, so that the loop below creates them all again. They cannot
    // serve another sequence, because the ID is stored in them only when they are created.
    table->clearContents();
    table->setRowCount(static_cast<int>(sequences.size()));
  }
  // Worked out once for all rows, as it walks through every registered node class.
  const QStringList anyProxyClass = d->proxyNodeClasses();
  vtkKSDLSequenceNode* master = browser ? browser->GetMasterSequenceNode() : nullptr;
  for (int row = 0; row < static_cast<int>(sequences.size()); ++row)
  {
    vtkKSDLSequenceNode* sequence = sequences[row];
    const QString id = QString::fromUtf8(sequence->GetID());
    // The master is "M"; the others show their place in the browser's list.
    QTableWidgetItem* header = table->verticalHeaderItem(row);
    if (!header)
    {
      header = new QTableWidgetItem;
      table->setVerticalHeaderItem(row, header);
    }
    const bool isMaster = sequence == master;
    header->setText(isMaster ? tr("M") : QString::number(row));
    header->setToolTip(isMaster ? tr("Master sequence") : tr("Synchronized sequence"));
    QTableWidgetItem* nameItem = table->item(row, NameColumn);
    if (!nameItem)
    {
      nameItem = new QTableWidgetItem;
      nameItem->setData(Qt::UserRole, id);
      table->setItem(row, NameColumn, nameItem);
    }
    // Written on every pass, kept rows included, so that a renamed sequence shows its new name.
    nameItem->setText(QString::fromUtf8(sequence->GetName() ? sequence->GetName() : ""));

    qKSDLNodeComboBox* proxySelector = qobject_cast<qKSDLNodeComboBox*>(table->cellWidget(row, ProxyColumn));
    const QString dataClass = QString::fromStdString(sequence->GetDataNodeClassName());
    // An empty sequence has no data class yet and accepts a proxy of any copyable class. Once it
    // has one, only nodes of that class are offered.
    const QStringList types = dataClass.isEmpty() ? anyProxyClass : QStringList() << dataClass;
    if (!proxySelector)
    {
      proxySelector = new qKSDLNodeComboBox;
      proxySelector->setProperty(SequenceIDProperty, id);
      // The empty entry is how the user takes the proxy away from a sequence; onProxyNodeChanged()
      // handles it.
      proxySelector->setNoneEnabled(true);
      proxySelector->setAddEnabled(false);
      proxySelector->setRemoveEnabled(true);
      proxySelector->setRenameEnabled(true);
      proxySelector->setShowHidden(true);
      proxySelector->setNodeTypes(types);
      proxySelector->setShowChildNodeTypes(false);
      proxySelector->setKSDLScene(this->ksdlScene());
      table->setCellWidget(row, ProxyColumn, proxySelector);
      // Connected last, so that a node the selector picks while it is being set up is not taken
      // for a choice by the user.
      connect(proxySelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onProxyNodeChanged(vtkKSDLNode*)));
    }
    else if (proxySelector->nodeTypes() != types)
    {
      // The types change in a kept row when, for example, an empty sequence gets its first item. A
      // new filter may change the current node, and that must not reach onProxyNodeChanged().
      QSignalBlocker proxyBlocker(proxySelector);
      proxySelector->setNodeTypes(types);
    }
    {
      QSignalBlocker proxyBlocker(proxySelector);
      // The browser cannot be null here: there are rows to visit only if a browser with a master
      // supplied them.
      proxySelector->setCurrentNode(browser->GetProxyNode(sequence));
    }
    // One entry per check box column, with its state in the browser and the slot that writes it
    // back. A further switch needs an entry here, a value in Columns and a slot that finds its
    // sequence through the sender.
    const struct
    {
      int Column;
      bool Checked;
      const char* Slot;
      QString ToolTip;
    } switches[] = {
      { PlaybackColumn, browser->GetPlayback(sequence), SLOT(synchronizedSequenceNodePlaybackStateChanged(int)),
        tr("Include this node in synchronized playback") },
      { RecordingColumn, browser->GetRecording(sequence), SLOT(synchronizedSequenceNodeRecordingStateChanged(int)),
        tr("Include this node in synchronized recording") },
      { OverwriteProxyNameColumn, browser->GetOverwriteProxyName(sequence),
        SLOT(synchronizedSequenceNodeOverwriteProxyNameStateChanged(int)),
        tr("Overwrite the associated node's name during playback") },
      { SaveChangesColumn, browser->GetSaveChanges(sequence),
        SLOT(synchronizedSequenceNodeSaveChangesStateChanged(int)), tr("Save changes to the node into the sequence") },
    };
    for (const auto& entry : switches)
    {
      QCheckBox* checkBox = qobject_cast<QCheckBox*>(table->cellWidget(row, entry.Column));
      if (!checkBox)
      {
        checkBox = new QCheckBox;
        checkBox->setProperty(SequenceIDProperty, id);
        checkBox->setToolTip(entry.ToolTip);
        table->setCellWidget(row, entry.Column, checkBox);
        connect(checkBox, SIGNAL(stateChanged(int)), this, entry.Slot);
      }
      QSignalBlocker checkBlocker(checkBox);
      // Renewed on every pass with signals blocked, so that showing the state does not write it
      // back to the browser.
      checkBox->setChecked(entry.Checked);
    }
  }
}

//-----------------------------------------------------------------------------
namespace
{
vtkKSDLSequenceNode* SequenceOfSender(QObject* sender, vtkKSDLScene* scene)
{
  // Turns the cell widget that sent a signal into its sequence. The result is null without a
  // sender or scene, or when the stored ID does not lead to a sequence.
  if (!sender || !scene)
  {
    return nullptr;
  }
  const QString id = sender->property(SequenceIDProperty).toString();
  return vtkKSDLSequenceNode::SafeDownCast(scene->GetNodeByID(id.toUtf8().constData()));
}
} // namespace

// Body of the four check box slots, which differ only in the setter and the messages. The state
// arrives as a Qt::CheckState, 0 for unchecked and 2 for checked, so any value other than 0
// switches on. The messages serve as format strings of qCritical() and must hold no percent sign.
#define TARNEL_SYNCHRONIZED_SWITCH(slotName, setter, noBrowserMessage, wrongSenderMessage)          \
  void qTarnelSequencesModuleWidget::slotName(int aState)                                           \
  {                                                                                                 \
    Q_D(qTarnelSequencesModuleWidget);                                                              \
    if (!d->ActiveBrowserNode)                                                                      \
    {                                                                                               \
      qCritical(noBrowserMessage);                                                                  \
      return;                                                                                       \
    }                                                                                               \
    if (!qobject_cast<QCheckBox*>(this->sender()))                                                  \
    {                                                                                               \
      qCritical(wrongSenderMessage);                                                                \
      return;                                                                                       \
    }                                                                                               \
    d->ActiveBrowserNode->setter(SequenceOfSender(this->sender(), this->ksdlScene()), aState != 0); \
  }
TARNEL_SYNCHRONIZED_SWITCH(synchronizedSequenceNodePlaybackStateChanged, SetPlayback,
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodePlaybackStateChanged: Invalid activeBrowserNode",
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodePlaybackStateChanged: Invalid sender checkbox")
TARNEL_SYNCHRONIZED_SWITCH(synchronizedSequenceNodeRecordingStateChanged, SetRecording,
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeRecordingStateChanged: Invalid activeBrowserNode",
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeRecordingStateChanged: Invalid sender checkbox")
TARNEL_SYNCHRONIZED_SWITCH(synchronizedSequenceNodeOverwriteProxyNameStateChanged, SetOverwriteProxyName,
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeOverwriteProxyNameStateChanged: Invalid activeBrowserNode",
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeOverwriteProxyNameStateChanged: Invalid sender checkbox")
TARNEL_SYNCHRONIZED_SWITCH(synchronizedSequenceNodeSaveChangesStateChanged, SetSaveChanges,
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeSaveChangesStateChanged: Invalid activeBrowserNode",
  "qTarnelSequencesModuleWidget::synchronizedSequenceNodeSaveChangesStateChanged: Invalid sender checkbox")
#undef TARNEL_SYNCHRONIZED_SWITCH

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::onProxyNodeChanged(vtkKSDLNode* newProxyNode)
{
  Q_D(qTarnelSequencesModuleWidget);
  if (!d->ActiveBrowserNode)
  {
    qCritical("qTarnelSequencesModuleWidget::onProxyNodeChanged: Invalid activeBrowserNode");
    return;
  }
  // The sequence is found through the selector that sent the signal, so the slot does nothing when
  // it is called directly.
  if (!qobject_cast<qKSDLNodeComboBox*>(this->sender()))
  {
    qCritical("qTarnelSequencesModuleWidget::onProxyNodeChanged: Invalid sender node selector");
    return;
  }
  vtkKSDLSequenceNode* sequence = SequenceOfSender(this->sender(), this->ksdlScene());
  // The sequence takes a new name only if the browser lets the proxy name be overwritten for it;
  // otherwise both keep their own names.
  if (newProxyNode && newProxyNode->GetName() && sequence && d->ActiveBrowserNode->GetOverwriteProxyName(sequence))
  {
    // The sequence is named after its proxy.
    const char* proxyBaseName = newProxyNode->GetAttribute("Sequences.BaseName");
    // The base name attribute is preferred, as the name of the proxy may carry more than that. A
    // proxy named "Heart [3]" with base name "Heart" gives "Heart sequence", and the scene then
    // makes the name unique.
    std::string baseName = proxyBaseName ? proxyBaseName : newProxyNode->GetName();
    baseName += " sequence";
    sequence->SetName(this->ksdlScene()->GetUniqueNameByString(baseName.c_str()).c_str());
  }
  vtkTarnelSequencesLogic* logic = d->logic();
  if (!logic)
  {
    return;
  }
  // Runs for the empty entry as well, which is why removing the proxy is a separate step below.
  logic->AddSynchronizedNode(sequence, newProxyNode, d->ActiveBrowserNode);
  if (!newProxyNode && sequence)
  {
    // The empty entry: the sequence keeps no proxy.
    d->ActiveBrowserNode->SetAndObserveProxyNode(sequence, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::sequenceNodeNameEdited(int row, int column)
{
  Q_D(qTarnelSequencesModuleWidget);
  // The other columns hold widgets with slots of their own, so only a changed name counts.
  if (column != NameColumn || !this->ksdlScene())
  {
    return;
  }
  QTableWidgetItem* item = d->tableWidget_SynchronizedSequenceNodes->item(row, column);
  // Found by the ID in the item and not by the row number, so the edit reaches the sequence the
  // row was built for.
  vtkKSDLNode* sequence =
    item ? this->ksdlScene()->GetNodeByID(item->data(Qt::UserRole).toString().toUtf8().constData()) : nullptr;
  if (sequence)
  {
    sequence->SetName(item->text().toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::onAddSequenceNodeButtonClicked()
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(d->KSDLNodeComboBox_ActiveBrowser->currentNode());
  if (!browser)
  {
    qWarning("%s failed: no browser node is selected", Q_FUNC_INFO);
    return;
  }
  vtkTarnelSequencesLogic* logic = d->logic();
  if (!logic)
  {
    return;
  }
  // May be null. The logic is then asked for a synchronized sequence without a given one, and the
  // new sequence is what it returns.
  vtkKSDLSequenceNode* selected =
    vtkKSDLSequenceNode::SafeDownCast(d->KSDLNodeComboBox_SynchronizeSequenceNode->currentNode());
  vtkKSDLSequenceNode* added = logic->AddSynchronizedNode(selected, nullptr, browser);
  if (!added)
  {
    return;
  }
  // The count leaves out the master and is taken after the adding. The first sequence becomes the
  // master and gives 0; the second gives 1 and takes the first branch. An existing sequence that
  // became the master keeps its recording state.
  if (browser->GetNumberOfSynchronizedSequenceNodes(false) != 0)
  {
    // A further sequence records as the master does.
    browser->SetRecording(added, browser->GetRecording(browser->GetMasterSequenceNode()));
  }
  else if (!selected)
  {
    // A new sequence that became the master records.
    browser->SetRecording(added, true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::onRemoveSequenceNodesButtonClicked()
{
  Q_D(qTarnelSequencesModuleWidget);
  if (!d->ActiveBrowserNode)
  {
    return;
  }
  QStringList ids;
  // The IDs are gathered before anything is removed, since a removal can refresh the table and
  // delete the items this loop walks over.
  for (QTableWidgetItem* item : d->tableWidget_SynchronizedSequenceNodes->selectedItems())
  {
    QTableWidgetItem* nameItem = d->tableWidget_SynchronizedSequenceNodes->item(item->row(), NameColumn);
    if (nameItem && !ids.contains(nameItem->data(Qt::UserRole).toString()))
    {
      ids << nameItem->data(Qt::UserRole).toString();
    }
  }
  // Holds back the modified events until EndModify(), so removing several sequences refreshes the
  // panel once. The previous state is handed back there, which lets such blocks nest.
  const int wasModifying = d->ActiveBrowserNode->StartModify();
  for (const QString& id : ids)
  {
    d->ActiveBrowserNode->RemoveSynchronizedSequenceNode(id.toUtf8().constData());
  }
  d->ActiveBrowserNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::sequenceNodeChanged(vtkKSDLNode* node)
{
  this->setMasterSequenceNode(vtkKSDLSequenceNode::SafeDownCast(node));
}

void qTarnelSequencesModuleWidget::setMasterSequenceNode(vtkKSDLSequenceNode* sequenceNode)
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLSequenceBrowserNode* browser = d->ActiveBrowserNode;
  if (!browser)
  {
    // With no browser there is no place for the choice, so the update puts the selector back to
    // its empty entry.
    this->updateWidgetFromKSDL();
    return;
  }
  // Keeps a repeated choice from sending the browser back to its first item.
  if (browser->GetMasterSequenceNode() == sequenceNode)
  {
    return;
  }
  // The master and the selected item change as one step; observers do not get to see the new
  // master with an item number of the old one.
  const int wasModifying = browser->StartModify();
  // Moved before the browser reports its change, so that updateWidgetFromKSDL() already finds the
  // right master observed.
  this->qvtkReconnect(d->ObservedMasterSequence, sequenceNode, vtkCommand::ModifiedEvent, this,
    SLOT(onKSDLInputSequenceInputNodeModified(vtkObject*)));
  d->ObservedMasterSequence = sequenceNode;
  browser->SetAndObserveMasterSequenceNodeID(sequenceNode ? sequenceNode->GetID() : nullptr);
  // Starts at the first item. An empty or missing sequence has no item 0, so -1 marks that nothing
  // is selected.
  browser->SetSelectedItemNumber(sequenceNode && sequenceNode->GetNumberOfDataNodes() > 0 ? 0 : -1);
  browser->EndModify(wasModifying);
}

void qTarnelSequencesModuleWidget::playbackItemSkippingEnabledChanged(bool enabled)
{
  Q_D(qTarnelSequencesModuleWidget);
  if (d->ActiveBrowserNode)
  {
    d->ActiveBrowserNode->SetPlaybackItemSkippingEnabled(enabled);
  }
}

void qTarnelSequencesModuleWidget::recordMasterOnlyChanged(bool enabled)
{
  Q_D(qTarnelSequencesModuleWidget);
  if (d->ActiveBrowserNode)
  {
    d->ActiveBrowserNode->SetRecordMasterOnly(enabled);
  }
}

void qTarnelSequencesModuleWidget::recordingSamplingModeChanged(int index)
{
  Q_D(qTarnelSequencesModuleWidget);
  // A combo box reports -1 when it has no current entry, and that is not a mode.
  if (d->ActiveBrowserNode && index >= 0)
  {
    d->ActiveBrowserNode->SetRecordingSamplingMode(index);
  }
}

void qTarnelSequencesModuleWidget::indexDisplayModeChanged(int index)
{
  Q_D(qTarnelSequencesModuleWidget);
  // The same guard against -1. The update that follows the change also enables or disables the
  // format field.
  if (d->ActiveBrowserNode && index >= 0)
  {
    d->ActiveBrowserNode->SetIndexDisplayMode(index);
  }
}

void qTarnelSequencesModuleWidget::indexDisplayFormatChanged(QString format)
{
  Q_D(qTarnelSequencesModuleWidget);
  if (!d->ActiveBrowserNode)
  {
    return;
  }
  // A format the browser refuses (not exactly one conversion) is shown in red
  // and not used.
  const bool valid = vtkKSDLSequenceBrowserNode::IsValidIndexDisplayFormat(format.toStdString());
  // An empty style sheet gives the field its normal color back as soon as the text is accepted.
  d->lineEdit_IndexDisplayFormat->setStyleSheet(valid ? QString() : QString("color: #c00000"));
  // A text with two conversions, such as "%f %f", is refused and the browser keeps the last
  // accepted format.
  if (valid)
  {
    d->ActiveBrowserNode->SetIndexDisplayFormat(format.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::setActiveSequenceNode(vtkKSDLSequenceNode* newActiveSequenceNode)
{
  Q_D(qTarnelSequencesModuleWidget);
  d->KSDLNodeComboBox_Sequence->setCurrentNode(newActiveSequenceNode);
  // Called in addition to the signal of the selector, which is not connected before the first
  // enter() and need not fire when the node was already current.
  this->onSequenceNodeSelectionChanged();
}

void qTarnelSequencesModuleWidget::onSequenceNodeSelectionChanged()
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(d->KSDLNodeComboBox_Sequence->currentNode());
  // Set whether or not the edit page is showing; a null sequence empties the edit widget.
  d->SequenceEditWidget->setKSDLSequenceNode(sequence);
  // An empty sequence opens with the nodes that can become its items.
  if (sequence && sequence->GetNumberOfDataNodes() == 0 && d->mainTabWidget->currentWidget() == d->editSequenceTab)
  {
    d->SequenceEditWidget->setCandidateNodesSectionVisible(true);
  }
}

void qTarnelSequencesModuleWidget::onCurrentTabChanged()
{
  Q_D(qTarnelSequencesModuleWidget);
  // Leaving the edit page closes the candidate nodes section, and coming back opens it again only
  // for a sequence that is still empty.
  if (d->mainTabWidget->currentWidget() != d->editSequenceTab)
  {
    d->SequenceEditWidget->setCandidateNodesSectionVisible(false);
    return;
  }
  vtkKSDLSequenceNode* sequence = d->SequenceEditWidget->ksdlSequenceNode();
  if (sequence && sequence->GetNumberOfDataNodes() == 0)
  {
    d->SequenceEditWidget->setCandidateNodesSectionVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleWidget::onNodeAddedEvent(vtkObject* /*scene*/, vtkObject* /*node*/)
{
  vtkKSDLScene* scene = this->ksdlScene();
  // During a batch the refresh is put off to onKSDLSceneEndBatchProcessEvent(), so adding many
  // nodes does not rebuild the table for each.
  if (scene && !scene->IsBatchProcessing())
  {
    this->refreshSynchronizedSequenceNodesTable();
  }
}

void qTarnelSequencesModuleWidget::onNodeRemovedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_D(qTarnelSequencesModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // Only the removal of the shown browser needs this step; a removed sequence or proxy is covered
  // by the refresh below.
  if (node && node == d->ActiveBrowserNode.GetPointer())
  {
    // The weak reference clears itself; the play and seek widgets follow.
    d->ActiveBrowserNode = nullptr;
    this->setActiveBrowserNode(nullptr);
  }
  if (scene && !scene->IsBatchProcessing())
  {
    this->refreshSynchronizedSequenceNodesTable();
  }
}

void qTarnelSequencesModuleWidget::onKSDLSceneEndImportEvent()
{
  // Refreshing works without a browser or scene as well: the table is then simply emptied.
  this->refreshSynchronizedSequenceNodesTable();
}

void qTarnelSequencesModuleWidget::onKSDLSceneEndRestoreEvent()
{
  this->refreshSynchronizedSequenceNodesTable();
}

void qTarnelSequencesModuleWidget::onKSDLSceneEndBatchProcessEvent()
{
  if (this->ksdlScene())
  {
    // Makes up for the refreshes that the node events left out during the batch.
    this->refreshSynchronizedSequenceNodesTable();
  }
}

void qTarnelSequencesModuleWidget::onKSDLSceneEndCloseEvent()
{
  vtkKSDLScene* scene = this->ksdlScene();
  // A close inside a batch is left to the event at the end of that batch.
  if (scene && !scene->IsBatchProcessing())
  {
    this->refreshSynchronizedSequenceNodesTable();
  }
}
