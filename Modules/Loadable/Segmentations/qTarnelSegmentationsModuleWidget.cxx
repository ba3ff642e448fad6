/*
 * Runs the panel that shows one segmentation, edits its segment list, imports and exports
 * segments, and copies or moves them to a second segmentation. The selector drives it: a new
 * current node reaches onSegmentationNodeChanged, which moves the event connections and stores the
 * node in SegmentationNode. Node events then come back to updateWidgetFromKSDL. Nothing is
 * followed before onEnter has set PanelEntered, and refreshes skipped during batch processing are
 * made up when the scene reports its end. Display slots read the stored node, while adding,
 * removing, importing and exporting start from the selector's current node. Heavy work goes to the
 * module logic.
 */
#include "qTarnelSegmentationsModuleWidget.h"
#include "ui_qTarnelSegmentationsModuleWidget.h"

#include <vtkTarnelSegmentationsModuleLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>

#include <qKSDLSegmentationDisplayNodeWidget.h>
#include <qKSDLSegmentationFileExportWidget.h>
#include <qKSDLSegmentationRepresentationsListView.h>
#include <qKSDLSegmentationShow3DButton.h>
#include <qKSDLSegmentsTableView.h>
#include <qKSDLSortFilterSegmentsProxyModel.h>

#include <qKSDLSubjectHierarchyComboBox.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qTarnelSubjectHierarchyAbstractPlugin.h>
#include <qTarnelSubjectHierarchyFolderPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>

#include <qTarnelCoreApplication.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <ctkMessageBox.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <string>
#include <vector>

namespace
{
/// The wait cursor for the lifetime of the object, restored exactly once.
class WaitCursor
{
public:
  // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The Active
  // flag allows restore() to be called early and the destructor to follow without popping a cursor
  // that someone else has set.
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { this->restore(); }
  void restore()
  {
    if (this->Active)
    {
      this->Active = false;
      QApplication::restoreOverrideCursor();
    }
  }

private:
  bool Active = true;
};

/// A progress bar for the segments added to \a segmentation while the
/// object lives: it appears when the adding takes longer than a second and
/// follows the segmentation's progress events.
class ImportProgress
{
public:
  ImportProgress(vtkSegmentation* segmentation, QWidget* parent)
    : Segmentation(segmentation)
  {
    // The null QString leaves out the cancel button, since the import offers no way to stop
    // halfway.
    this->Dialog =
      new QProgressDialog(qTarnelSegmentationsModuleWidget::tr("Importing segments..."), QString(), 0, 100, parent);
    this->Dialog->setWindowTitle(qTarnelSegmentationsModuleWidget::tr("Import"));
    this->Dialog->setWindowModality(Qt::WindowModal);
    // The dialog measures this delay from the setValue(0) below, so a quick import ends without
    // the dialog having appeared.
    this->Dialog->setMinimumDuration(1000);
    this->Dialog->setValue(0);
    // The callback carries a plain pointer to this object. That is why the observer must be
    // removed in the destructor and why copying is forbidden below.
    this->Callback->SetClientData(this);
    this->Callback->SetCallback(&ImportProgress::onProgress);
    if (this->Segmentation)
    {
      this->Tag = this->Segmentation->AddObserver(vtkCommand::ProgressEvent, this->Callback);
    }
    this->Shown.start();
  }
  ~ImportProgress()
  {
    // The weak pointer turns null if the segmentation has been deleted meanwhile; its observers
    // went with it, so there is nothing to remove.
    if (this->Segmentation)
    {
      this->Segmentation->RemoveObserver(this->Tag);
    }
    // The guarded pointer is null if the parent widget has already deleted the dialog, and
    // deleting null does nothing.
    delete this->Dialog;
  }
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

private:
  static void onProgress(vtkObject*, unsigned long, void* clientData, void* callData)
  {
    // A static function is needed for the VTK callback, so the object comes back through the
    // client data. The event's call data is the progress as a double from 0 to 1.
    auto* self = static_cast<ImportProgress*>(clientData);
    if (!self || !callData || !self->Dialog)
    {
      return;
    }
    // Progress 0.427 gives 42, and 1.0 gives 100, cut to 99. At its maximum the dialog would reset
    // and hide itself while the import still has work to do; the destructor takes it away instead.
    const int value = qBound(0, static_cast<int>(*static_cast<double*>(callData) * 100.0), 99);
    // Each step of a shown dialog lets the window repaint: a few a second.
    if (value > self->Dialog->value() && (self->Shown.elapsed() >= 100 || !self->Dialog->isVisible()))
    {
      self->Dialog->setValue(value);
      self->Shown.restart();
    }
  }

  vtkWeakPointer<vtkSegmentation> Segmentation;
  QPointer<QProgressDialog> Dialog;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
  QElapsedTimer Shown;
};

/// The extent of an exported labelmap: the segments' effective extent
/// together with the reference geometry.
const int LabelmapExportExtentComputationMode = 5;

QString nodeName(vtkKSDLNode* node)
{
  // A null node and a node without a name both give an empty text, so messages can be built
  // without testing first. Names are read as UTF-8.
  return node && node->GetName() ? QString::fromUtf8(node->GetName()) : QString();
}
/// A new labelmap volume for the exported segments, named after the
/// segmentation (and the segment when only one is exported), with its
/// display nodes; null when the scene cannot make one.
vtkKSDLLabelMapVolumeNode* NewExportLabelmap(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& segmentIDs, vtkKSDLScene* scene)
{
  // A segmentation "Brain" with the single segment "Tumor" gives "Brain-Tumor-label"; with two or
  // more segments it gives "Brain-label". A missing name counts as empty.
  std::string name = segmentationNode->GetName() ? segmentationNode->GetName() : "";
  if (segmentIDs.size() == 1)
  {
    // The id has to be one of this segmentation's segments, since the result is used directly.
    const char* segmentName = segmentationNode->GetSegmentation()->GetSegment(segmentIDs[0])->GetName();
    name += std::string("-") + (segmentName ? segmentName : "");
  }
  name += "-label";
  // The node's own scene comes first, so the labelmap lands beside the segmentation it came from;
  // the panel's scene is used for a node without one.
  vtkKSDLScene* segmentationScene = segmentationNode->GetScene() ? segmentationNode->GetScene() : scene;
  // Asked for before the new node is added, so that the new node cannot influence its own name.
  const std::string uniqueName = segmentationScene->GetUniqueNameByString(name.c_str());
  // CreateNodeByClass returns a reference the caller owns and Take adopts it. Once added, the
  // scene holds the node as well, so the plain pointer returned stays valid after newNode is gone.
  vtkSmartPointer<vtkKSDLNode> newNode =
    vtkSmartPointer<vtkKSDLNode>::Take(segmentationScene->CreateNodeByClass("vtkKSDLLabelMapVolumeNode"));
  vtkKSDLLabelMapVolumeNode* labelmapNode =
    vtkKSDLLabelMapVolumeNode::SafeDownCast(segmentationScene->AddNode(newNode));
  if (labelmapNode)
  {
    labelmapNode->SetName(uniqueName.c_str());
    labelmapNode->CreateDefaultDisplayNodes();
  }
  return labelmapNode;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSegmentationsModuleWidgetPrivate : public Ui_qTarnelSegmentationsModule
{
  Q_DECLARE_PUBLIC(qTarnelSegmentationsModuleWidget);

protected:
  qTarnelSegmentationsModuleWidget* const q_ptr;

public:
  explicit qTarnelSegmentationsModuleWidgetPrivate(qTarnelSegmentationsModuleWidget& object);

  /// The module's logic when it is a segmentations logic, else null.
  vtkTarnelSegmentationsModuleLogic* logic() const;
  /// Refills the terminology contexts from the Terminologies module's logic.
  void populateTerminologyContextComboBox();
  /// The selected segmentation (the selector's current node) when it is one.
  vtkKSDLSegmentationNode* selectedSegmentationNode() const;
  /// Whether the export may go on when the segments reach outside the
  /// reference volume (asked, unless the user said to remember the answer).
  bool confirmCropOnExport(vtkKSDLVolumeNode* referenceVolume, const std::vector<std::string>& segmentIDs);

  /// The segmentation the panel shows and observes.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  /// Set when the panel was first entered with a scene; never cleared.
  bool PanelEntered = false;
  // Both groups are children of the import and export section and are deleted with it.
  QButtonGroup* ImportExportOperationButtonGroup = nullptr;
  QButtonGroup* ImportExportTypeButtonGroup = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSegmentationsModuleWidgetPrivate::qTarnelSegmentationsModuleWidgetPrivate(
  qTarnelSegmentationsModuleWidget& object)
  : q_ptr(&object)
{
}

vtkTarnelSegmentationsModuleLogic* qTarnelSegmentationsModuleWidgetPrivate::logic() const
{
  Q_Q(const qTarnelSegmentationsModuleWidget);
  // Null until the module has given the widget a logic of this type; the import tests for that
  // before use.
  return vtkTarnelSegmentationsModuleLogic::SafeDownCast(q->logic());
}

vtkKSDLSegmentationNode* qTarnelSegmentationsModuleWidgetPrivate::selectedSegmentationNode() const
{
  // Reads the selector and not the stored node. The two can differ, for instance before the panel
  // has been entered, when the selector may have a node that SegmentationNode does not hold yet.
  return this->KSDLNodeSelector_Segmentation
           ? vtkKSDLSegmentationNode::SafeDownCast(this->KSDLNodeSelector_Segmentation->currentNode())
           : nullptr;
}

void qTarnelSegmentationsModuleWidgetPrivate::populateTerminologyContextComboBox()
{
  // Cleared first, because the list is filled again each time the panel is entered and would
  // otherwise collect duplicates. If the Terminologies logic is missing the list stays empty.
  this->ComboBox_TerminologyContext->clear();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelTerminologiesModuleLogic* terminologiesLogic =
    app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
  if (!terminologiesLogic)
  {
    qCritical() << Q_FUNC_INFO << ": Terminologies logic is not found";
    return;
  }
  std::vector<std::string> names;
  terminologiesLogic->GetLoadedTerminologyNames(names);
  for (const std::string& name : names)
  {
    this->ComboBox_TerminologyContext->addItem(QString::fromUtf8(name.c_str()));
  }
}

//-----------------------------------------------------------------------------
qTarnelSegmentationsModuleWidget::qTarnelSegmentationsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsModuleWidgetPrivate(*this))
{
}

qTarnelSegmentationsModuleWidget::~qTarnelSegmentationsModuleWidget()
{
  // The observations and the form's signals call into the private part,
  // which goes before the form's widgets do: they are cut first.
  this->qvtkDisconnectAll();
  // Goes through the children at all depths and cuts the signals aimed at this widget; connections
  // between two children remain.
  for (QObject* child : this->findChildren<QObject*>())
  {
    QObject::disconnect(child, nullptr, this, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::setup()
{
  this->init();
}

void qTarnelSegmentationsModuleWidget::init()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // Creates the form's widgets; everything below uses them, so it has to run first.
  d->setupUi(this);
  this->Superclass::setup();

  d->RepresentationsListView->setMinimumHeight(108);

  // Separate groups make the operation and the type two independent choices: one of export and
  // import is checked, together with one of labelmap and model.
  d->ImportExportOperationButtonGroup = new QButtonGroup(d->CollapsibleButton_ImportExportSegment);
  d->ImportExportOperationButtonGroup->addButton(d->radioButton_Export);
  d->ImportExportOperationButtonGroup->addButton(d->radioButton_Import);
  d->ImportExportTypeButtonGroup = new QButtonGroup(d->CollapsibleButton_ImportExportSegment);
  d->ImportExportTypeButtonGroup->addButton(d->radioButton_Labelmap);
  d->ImportExportTypeButtonGroup->addButton(d->radioButton_Model);

  d->KSDLNodeSelector_Segmentation->setNodeTypeLabel(tr("Segmentation"), "vtkKSDLSegmentationNode");
  d->KSDLNodeComboBox_OtherSegmentationOrRepresentationNode->setNodeTypeLabel(tr("Segmentation"),
    "vtkKSDLSegmentationNode");
  d->KSDLNodeComboBox_ExportLabelmapReferenceVolume->setNodeTypeLabel(tr("Volume"), "vtkKSDLVolumeNode");
  d->ColorTableNodeSelector->setNodeTypeLabel(tr("Color Table"), "vtkKSDLColorTableNode");

  // The panel learns of the new segmentation before the tables do.
  connect(d->KSDLNodeSelector_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onSegmentationNodeChanged(vtkKSDLNode*)));
  // The selector feeds these views directly and not through the panel. onKSDLSceneEndCloseEvent
  // repeats the same calls by hand, so a view added here needs a line there too.
  connect(d->KSDLNodeSelector_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->SegmentsTableView,
    SLOT(setSegmentationNode(vtkKSDLNode*)));
  connect(d->KSDLNodeSelector_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->SegmentsTableView_Current,
    SLOT(setSegmentationNode(vtkKSDLNode*)));
  connect(d->KSDLNodeSelector_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->RepresentationsListView,
    SLOT(setSegmentationNode(vtkKSDLNode*)));
  connect(d->KSDLNodeSelector_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->ExportToFilesWidget,
    SLOT(setSegmentationNode(vtkKSDLNode*)));

  connect(d->SegmentsTableView, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
    SLOT(onSegmentSelectionChanged(QItemSelection, QItemSelection)));
  connect(d->pushButton_AddSegment, SIGNAL(clicked()), this, SLOT(onAddSegment()));
  connect(d->toolButton_Edit, SIGNAL(clicked()), this, SLOT(onEditSegmentation()));
  connect(d->pushButton_RemoveSelected, SIGNAL(clicked()), this, SLOT(onRemoveSelectedSegments()));

  connect(d->KSDLNodeComboBox_OtherSegmentationOrRepresentationNode, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(setOtherSegmentationOrRepresentationNode(vtkKSDLNode*)));

  // buttonClicked reports clicks of the user and not calls of setChecked. Code that checks a radio
  // button itself has to call updateImportExportWidgets afterwards, as the end of this method
  // does.
  connect(d->ImportExportOperationButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(updateImportExportWidgets()));
  connect(d->ImportExportTypeButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(updateImportExportWidgets()));
  connect(d->PushButton_ImportExport, SIGNAL(clicked()), this, SLOT(onImportExportApply()));
  connect(d->pushButton_ClearSelection, SIGNAL(clicked()), this, SLOT(onImportExportClearSelection()));
  connect(d->UseColorTableValuesCheckBox, SIGNAL(clicked()), this, SLOT(updateExportColorWidgets()));
  connect(d->ColorTableNodeSelector, SIGNAL(currentNodeIDChanged(QString)), this, SLOT(onExportColorTableChanged()));

  connect(d->toolButton_MoveFromCurrentSegmentation, SIGNAL(clicked()), this, SLOT(onMoveFromCurrentSegmentation()));
  connect(d->toolButton_CopyFromCurrentSegmentation, SIGNAL(clicked()), this, SLOT(onCopyFromCurrentSegmentation()));
  connect(d->toolButton_CopyToCurrentSegmentation, SIGNAL(clicked()), this, SLOT(onCopyToCurrentSegmentation()));
  connect(d->toolButton_MoveToCurrentSegmentation, SIGNAL(clicked()), this, SLOT(onMoveToCurrentSegmentation()));

  // updateLayerWidgets does nothing while the section is collapsed, so the signal is needed to
  // fill in the counts at the moment it is opened.
  connect(d->CollapsibleButton_BinaryLabelmapLayers, SIGNAL(contentsCollapsed(bool)), this, SLOT(updateLayerWidgets()));
  connect(d->pushButton_CollapseLayers, SIGNAL(clicked()), this, SLOT(collapseLabelmapLayers()));

  // Shared with the segment editor's export-to-files dialog.
  d->ExportToFilesWidget->setSettingsKey("ExportSegmentsToFiles");

  // These two tables serve to pick segments for copying and moving, so several rows may be
  // selected and the display columns are hidden. The main table is left as it is.
  for (qKSDLSegmentsTableView* table : { d->SegmentsTableView_Current, d->SegmentsTableView_Other })
  {
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setHeaderVisible(false);
    table->setVisibilityColumnVisible(false);
    table->setColorColumnVisible(false);
    table->setOpacityColumnVisible(false);
    table->setStatusColumnVisible(false);
  }

  // The starting choice is export to a labelmap. Both buttons are set before the update, which
  // derives texts, filters and enabled states from them.
  d->radioButton_Export->setChecked(true);
  d->radioButton_Labelmap->setChecked(true);
  this->updateImportExportWidgets();
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::enter()
{
  this->onEnter();
  this->Superclass::enter();
}

void qTarnelSegmentationsModuleWidget::onEnter()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid scene";
    return;
  }
  // Set before the selector is touched, because onSegmentationNodeChanged returns early as long as
  // the flag is false.
  d->PanelEntered = true;

  // Reconnecting replaces an existing connection, so entering twice without leaving does not make
  // a slot run twice for one event.
  this->qvtkReconnect(scene, vtkKSDLScene::EndImportEvent, this, SLOT(onKSDLSceneEndImportEvent()));
  this->qvtkReconnect(scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onKSDLSceneEndBatchProcessEvent()));
  this->qvtkReconnect(scene, vtkKSDLScene::EndCloseEvent, this, SLOT(onKSDLSceneEndCloseEvent()));
  this->qvtkReconnect(scene, vtkKSDLScene::EndRestoreEvent, this, SLOT(onKSDLSceneEndRestoreEvent()));

  // A segmentation is picked only when none is selected, so the user's choice survives leaving and
  // entering the panel again.
  if (!d->KSDLNodeSelector_Segmentation->currentNode())
  {
    if (vtkKSDLNode* first = d->KSDLNodeSelector_Segmentation->findFirstNodeByClass("vtkKSDLSegmentationNode"))
    {
      d->KSDLNodeSelector_Segmentation->setCurrentNode(first);
    }
  }
  // Called even if the selection has not changed: exit() dropped the connections to the node, and
  // the node may have changed while nobody listened. This call connects and refreshes again.
  this->onSegmentationNodeChanged(d->KSDLNodeSelector_Segmentation->currentNode());
  d->populateTerminologyContextComboBox();
}

void qTarnelSegmentationsModuleWidget::exit()
{
  this->Superclass::exit();
  // Drops the scene and node observations while the panel is hidden. SegmentationNode and
  // PanelEntered keep their values, and onEnter restores the connections.
  this->qvtkDisconnectAll();
}

//-----------------------------------------------------------------------------
bool qTarnelSegmentationsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  // False tells the caller that this panel cannot edit the node; a null node ends here as well.
  if (!segmentationNode)
  {
    return false;
  }
  // The segmentation is switched first so that the table lists its segments before one of them is
  // selected by id.
  d->KSDLNodeSelector_Segmentation->setCurrentNode(segmentationNode);
  // The context is read as a segment id for this one role; with another role or an empty context
  // the node is selected and the segment selection is left alone.
  if (role == "SegmentID" && !context.isEmpty())
  {
    d->SegmentsTableView->setSelectedSegmentIDs(QStringList() << context);
  }
  return true;
}

void qTarnelSegmentationsModuleWidget::selectSegmentationNode(vtkKSDLSegmentationNode* segmentationNode)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // Null is ignored, so this method cannot be used to clear the selection.
  if (segmentationNode)
  {
    d->KSDLNodeSelector_Segmentation->setCurrentNode(segmentationNode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::onSegmentationNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // During batch processing the node may be half built, and before the first entry the panel is
  // not in use. Both cases are caught up later, by the end-of-batch event and by onEnter.
  if (!scene || scene->IsBatchProcessing() || !d->PanelEntered)
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  if (segmentationNode)
  {
    // Done before the connections below, so creating the display nodes does not trigger refreshes
    // of a panel that still shows the previous segmentation.
    segmentationNode->CreateDefaultDisplayNodes();
  }
  vtkKSDLSegmentationNode* previous = d->SegmentationNode;
  // Passing both nodes cuts the old connection and makes the new one in a single step. A null new
  // node leaves just the disconnection, and equal nodes give one fresh connection, which is what
  // re-entry relies on.
  this->qvtkReconnect(previous, segmentationNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(previous, segmentationNode, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(previous, segmentationNode, vtkSegmentation::SourceRepresentationModified, this,
    SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(previous, segmentationNode, vtkKSDLNode::ReferenceAddedEvent, this,
    SLOT(onSegmentationNodeReferenceChanged()));
  this->qvtkReconnect(previous, segmentationNode, vtkKSDLNode::ReferenceModifiedEvent, this,
    SLOT(onSegmentationNodeReferenceChanged()));
  // A change of a segment can alter how labelmaps are shared between layers, so the counts are
  // refreshed without updating the whole panel.
  this->qvtkReconnect(previous, segmentationNode, vtkSegmentation::SegmentModified, this, SLOT(updateLayerWidgets()));

  // Stored before updateWidgetFromKSDL, which reads this member and not the selector.
  d->SegmentationNode = segmentationNode;
  d->SegmentationDisplayNodeWidget->setSegmentationNode(segmentationNode);
  this->updateWidgetFromKSDL();
}

void qTarnelSegmentationsModuleWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;

  // The other-segmentation selector never offers the shown segmentation.
  QStringList hidden;
  if (segmentationNode && segmentationNode->GetID())
  {
    // With the node "A" shown, the other selector lists the remaining segmentations, so source and
    // target of a copy cannot be chosen to be the same. Without a shown node the list is empty and
    // nothing is hidden.
    hidden << QString::fromUtf8(segmentationNode->GetID());
  }
  d->KSDLNodeComboBox_OtherSegmentationOrRepresentationNode->sortFilterProxyModel()->setHiddenNodeIDs(hidden);

  d->SegmentationDisplayNodeWidget->setSegmentationNode(segmentationNode);
  d->SegmentationDisplayNodeWidget->updateWidgetFromKSDL();
  d->show3DButton->setSegmentationNode(segmentationNode);

  this->updateCopyMoveButtonStates();
  this->updateLayerWidgets();
  // The slot ignores its arguments and reads the table itself, so empty selections are enough to
  // bring the buttons up to date.
  this->onSegmentSelectionChanged(QItemSelection(), QItemSelection());
  // Also brings the export color widgets up to date.
  this->onSegmentationNodeReferenceChanged();
}

void qTarnelSegmentationsModuleWidget::onSegmentationNodeReferenceChanged()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  this->updateExportColorWidgets();
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;
  // The reference geometry is the image the segmentation takes its voxel grid from. It is kept as
  // a node reference, so it may be missing.
  vtkKSDLNode* geometryNode = segmentationNode ? segmentationNode->GetNodeReference(
                                                   vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole())
                                               : nullptr;
  d->label_ReferenceVolumeText->setVisible(geometryNode != nullptr);
  d->label_ReferenceVolumeName->setVisible(geometryNode != nullptr);
  if (geometryNode)
  {
    d->label_ReferenceVolumeName->setText(nodeName(geometryNode));
  }
  // The export's reference volume follows the segmentation's geometry whenever a reference changes
  // or the panel refreshes; a missing geometry clears the selector.
  d->KSDLNodeComboBox_ExportLabelmapReferenceVolume->setCurrentNode(geometryNode);
}

void qTarnelSegmentationsModuleWidget::onSegmentSelectionChanged(const QItemSelection& selected,
  const QItemSelection& deselected)
{
  Q_UNUSED(selected);
  Q_UNUSED(deselected);
  Q_D(qTarnelSegmentationsModuleWidget);
  // Adding and editing need a shown segmentation, while removing needs selected segments. The
  // selection signal alone does not cover a change of node, so updateWidgetFromKSDL calls this
  // slot too.
  const bool shown = d->SegmentationNode != nullptr;
  d->pushButton_AddSegment->setEnabled(shown);
  d->toolButton_Edit->setEnabled(shown);
  d->pushButton_RemoveSelected->setEnabled(!d->SegmentsTableView->selectedSegmentIDs().isEmpty());
}

vtkKSDLSegmentationDisplayNode* qTarnelSegmentationsModuleWidget::segmentationDisplayNode(bool create)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  if (!segmentationNode)
  {
    return nullptr;
  }
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());
  // With create false the scene is left untouched and the result may be null. With create true the
  // lookup is repeated after the default display nodes were made, and null is still possible if
  // that gave none.
  if (!displayNode && create)
  {
    segmentationNode->CreateDefaultDisplayNodes();
    displayNode = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());
  }
  return displayNode;
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::onAddSegment()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    qWarning() << Q_FUNC_INFO << ": No segmentation selected";
    return;
  }
  // constData points into a temporary that lives until the end of this statement; the std::string
  // copies the bytes in time.
  const std::string typed = d->SegmentsTableView->textFilter().toUtf8().constData();
  // The id that comes back is used from here on and not the typed text, because the segmentation
  // decides the final id. An empty id means that no segment was added.
  const std::string segmentID = segmentation->AddEmptySegment(typed, "");
  vtkSegment* segment = segmentID.empty() ? nullptr : segmentation->GetSegment(segmentID);
  if (!segment)
  {
    // Nothing was added: no status to set, no segment to select.
    return;
  }

  // The first status the table currently shows, so that the new segment is
  // listed.
  int status = 0;
  qKSDLSortFilterSegmentsProxyModel* proxy = d->SegmentsTableView->sortFilterProxyModel();
  // Tries the statuses 0 to 3 in ascending order. If the table shows 2 and 3 but not 0 and 1, the
  // new segment gets 2. If none of them is shown, or there is no proxy model, it gets 0.
  for (int candidate = 0; candidate <= 3; ++candidate)
  {
    if (proxy && proxy->showStatus(candidate))
    {
      status = candidate;
      break;
    }
  }
  vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(segment, status);

  // Selected after the status is set, since a row the filter hides could not be selected.
  d->SegmentsTableView->setSelectedSegmentIDs(QStringList() << QString::fromUtf8(segmentID.c_str()));

  // A new segment continues the terminology of the one before it.
  const int index = segmentation->GetSegmentIndex(segmentID);
  // Index 0 is the first segment and has nothing before it. A negative index, meaning not found,
  // is caught by the same test.
  vtkSegment* previous = index > 0 ? segmentation->GetNthSegment(index - 1) : nullptr;
  if (previous)
  {
    segment->SetTerminology(previous->GetTerminology());
  }
}

void qTarnelSegmentationsModuleWidget::onRemoveSelectedSegments()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    qCritical() << Q_FUNC_INFO << ": No segmentation selected";
    return;
  }
  for (const QString& segmentID : d->SegmentsTableView->selectedSegmentIDs())
  {
    // Ids are used and not row numbers, so removing one segment does not shift the meaning of
    // those still to come.
    segmentation->RemoveSegment(segmentID.toUtf8().constData());
  }
}

void qTarnelSegmentationsModuleWidget::onEditSegmentation()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentation";
    return;
  }
  // Taken before the switch: the selection may change while the other
  // module shows.
  const QStringList selectedSegmentIDs = d->SegmentsTableView->selectedSegmentIDs();

  // Shows the other module and returns its panel; null means that there is no such module to
  // switch to.
  qTarnelAbstractModuleWidget* editorPanel = qTarnelSubjectHierarchyAbstractPlugin::switchToModule("SegmentEditor");
  if (!editorPanel)
  {
    qCritical() << Q_FUNC_INFO << ": Segment Editor module is not available";
    return;
  }
  // The editor's widgets are found by type and object name, so renaming them in the editor's form
  // breaks this link. If one is missing, an error is logged and the editor stays open.
  qKSDLNodeComboBox* segmentationSelector = editorPanel->findChild<qKSDLNodeComboBox*>("SegmentationNodeComboBox");
  if (!segmentationSelector)
  {
    qCritical() << Q_FUNC_INFO << ": Segment Editor's segmentation selector is not found";
    return;
  }
  // The segmentation has to be set before the segment, as the editor's table can select only
  // segments it lists.
  segmentationSelector->setCurrentNode(segmentationNode);
  if (!selectedSegmentIDs.isEmpty())
  {
    qKSDLSegmentsTableView* segmentsTable = editorPanel->findChild<qKSDLSegmentsTableView*>("SegmentsTableView");
    if (!segmentsTable)
    {
      qCritical() << Q_FUNC_INFO << ": SegmentsTableView is not found in Segment Editor module";
      return;
    }
    // Of several selected segments the first is passed on, because the editor works on one segment
    // at a time.
    segmentsTable->setSelectedSegmentIDs(QStringList() << selectedSegmentIDs.first());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::updateLayerWidgets()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // This slot runs for each modified segment, so the counts are not worked out while nobody can
  // see them.
  if (d->CollapsibleButton_BinaryLabelmapLayers->collapsed())
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  // Both values stay 0 without a segmentation, so the labels do not keep the numbers of the
  // previous one. Five segments shown with two layers means that some of them share a labelmap.
  int segmentCount = 0;
  int layerCount = 0;
  if (segmentation)
  {
    segmentCount = segmentation->GetNumberOfSegments();
    layerCount = segmentation->GetNumberOfLayers("Binary labelmap");
  }
  d->label_SegmentCountValue->setText(QString::number(segmentCount));
  d->label_LayerCountValue->setText(QString::number(layerCount));
}

void qTarnelSegmentationsModuleWidget::collapseLabelmapLayers()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;
  if (!segmentationNode)
  {
    return;
  }
  vtkTarnelSegmentationsModuleLogic::CollapseBinaryLabelmaps(segmentationNode,
    d->checkBox_OverwriteSegments->isChecked());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidget::onKSDLSceneEndImportEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelSegmentationsModuleWidget::onKSDLSceneEndRestoreEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelSegmentationsModuleWidget::onKSDLSceneEndBatchProcessEvent()
{
  if (this->ksdlScene())
  {
    this->updateWidgetFromKSDL();
  }
}

void qTarnelSegmentationsModuleWidget::onKSDLSceneEndCloseEvent()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  vtkKSDLSegmentationNode* shown = d->SegmentationNode;
  // A closed scene has dropped its nodes, while someone else may still hold this one alive;
  // comparing the scenes detects that where a null test would not.
  if (shown && shown->GetScene() != scene)
  {
    // The tree tells of no new selection while the scene closes: what
    // showed the segmentation the scene no longer has shows none now.
    vtkKSDLNode* current = d->KSDLNodeSelector_Segmentation->currentNode();
    // Goes through the usual slot so that the connections to the old node are cut and
    // SegmentationNode is replaced. That slot refreshes the panel itself, hence the return below.
    this->onSegmentationNodeChanged(current);
    d->SegmentsTableView->setSegmentationNode(current);
    d->SegmentsTableView_Current->setSegmentationNode(current);
    d->RepresentationsListView->setSegmentationNode(current);
    d->ExportToFilesWidget->setSegmentationNode(current);
    return;
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
// Import and export of models and labelmaps

void qTarnelSegmentationsModuleWidget::updateImportExportWidgets()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // Two flags give four cases, and all states below are derived from them anew. Nothing depends on
  // which case was shown before.
  const bool exporting = d->radioButton_Export->isChecked();
  const bool labelmap = d->radioButton_Labelmap->isChecked();

  d->label_ImportExportType->setText(exporting ? tr("Output type:") : tr("Input type:"));
  d->label_ImportExportNode->setText(exporting ? tr("Output node:") : tr("Input node:"));
  d->PushButton_ImportExport->setText(exporting ? tr("Export") : tr("Import"));

  // Terminology matters when label values are turned into segments, that is, for importing a
  // labelmap.
  const bool terminologyShown = !exporting && labelmap;
  d->label_TerminologyContext->setVisible(terminologyShown);
  d->ComboBox_TerminologyContext->setVisible(terminologyShown);
  d->ComboBox_ExportedSegments->setEnabled(exporting);
  d->KSDLNodeComboBox_ExportLabelmapReferenceVolume->setEnabled(exporting && labelmap);
  d->pushButton_ClearSelection->setVisible(exporting);

  if (labelmap)
  {
    d->SubjectHierarchyComboBox_ImportExport->setNodeTypes(QStringList() << "vtkKSDLLabelMapVolumeNode");
    // The empty list takes back the levels that a model export may have set earlier; without it
    // labelmap items would still be filtered by those levels.
    d->SubjectHierarchyComboBox_ImportExport->setLevelFilter(QStringList());
  }
  else if (exporting)
  {
    // Exported models are collected under a hierarchy item, so the choice is a folder, study or
    // patient and not a data node.
    d->SubjectHierarchyComboBox_ImportExport->setNodeTypes(QStringList() << "vtkKSDLFolderDisplayNode");
    d->SubjectHierarchyComboBox_ImportExport->setLevelFilter(QStringList() << "Folder"
                                                                           << "Study"
                                                                           << "Patient");
  }
  else
  {
    d->SubjectHierarchyComboBox_ImportExport->setNodeTypes(QStringList() << "vtkKSDLModelNode");
    d->SubjectHierarchyComboBox_ImportExport->setLevelFilter(QStringList());
  }
  if (exporting)
  {
    // The text tells what happens with nothing selected: the export then creates its own target.
    // While importing, the text is left as it was.
    d->SubjectHierarchyComboBox_ImportExport->setDefaultText(
      labelmap ? tr("Export to new labelmap") : tr("Export models to new folder"));
  }
}

void qTarnelSegmentationsModuleWidget::onImportExportClearSelection()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // With no item selected the next export makes a new labelmap or a new folder, so this is the way
  // back from an existing target.
  d->SubjectHierarchyComboBox_ImportExport->clearSelection();
  this->updateImportExportWidgets();
}

void qTarnelSegmentationsModuleWidget::onImportExportApply()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  if (d->radioButton_Export->isChecked())
  {
    this->exportFromCurrentSegmentation();
  }
  else
  {
    this->importToCurrentSegmentation();
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSegmentationsModuleWidgetPrivate::confirmCropOnExport(vtkKSDLVolumeNode* referenceVolume,
  const std::vector<std::string>& segmentIDs)
{
  Q_Q(qTarnelSegmentationsModuleWidget);
  // The logic expects the ids as a VTK string array, hence the copy.
  vtkNew<vtkStringArray> ids;
  for (const std::string& id : segmentIDs)
  {
    ids->InsertNextValue(id);
  }
  // The user is asked only when part of the segments would be cut off; otherwise the export goes
  // on without a question.
  if (!vtkTarnelSegmentationsModuleLogic::IsEffectiveExentOutsideReferenceVolume(referenceVolume,
        this->SegmentationNode, ids))
  {
    return true;
  }
  // Goes when answered (a remembered answer shows no box at all).
  ctkMessageBox question(q);
  question.setWindowTitle(qTarnelSegmentationsModuleWidget::tr("Export may erase data"));
  question.setText(
    qTarnelSegmentationsModuleWidget::tr("The current segmentation does not completely fit into the new geometry.\n"
                                         "Do you want to crop the segmentation?\n"));
  question.setIcon(QMessageBox::Warning);
  question.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  question.setDontShowAgainVisible(true);
  question.setDontShowAgainSettingsKey("Segmentations/AlwaysCropDuringSegmentationNodeExport");
  // Any answer other than OK, including closing the box, stops the export.
  return question.exec() == QMessageBox::Ok;
}

bool qTarnelSegmentationsModuleWidget::exportFromCurrentSegmentation()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return false;
  }
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    qWarning() << Q_FUNC_INFO << ": No segmentation selected";
    return false;
  }

  std::vector<std::string> segmentIDs;
  // Index 1 is the choice of visible segments and any other index takes all of them. Without a
  // display node visibility is unknown and the list stays empty, which ends the export below.
  if (d->ComboBox_ExportedSegments->currentIndex() == 1)
  {
    if (vtkKSDLSegmentationDisplayNode* displayNode =
          vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode()))
    {
      displayNode->GetVisibleSegmentIDs(segmentIDs);
    }
  }
  else
  {
    segmentation->GetSegmentIDs(segmentIDs);
  }
  if (segmentIDs.empty())
  {
    // The export calls take an empty list for every segment: with nothing
    // to export (no visible segment) nothing is exported.
    qWarning() << Q_FUNC_INFO << ": No segments to export";
    return false;
  }

  vtkKSDLVolumeNode* referenceVolume =
    vtkKSDLVolumeNode::SafeDownCast(d->KSDLNodeComboBox_ExportLabelmapReferenceVolume->currentNode());
  // Asked before a labelmap or folder is created, so a refusal leaves nothing behind in the scene.
  if (referenceVolume && !d->confirmCropOnExport(referenceVolume, segmentIDs))
  {
    return false;
  }

  const vtkIdType currentItem = d->SubjectHierarchyComboBox_ImportExport->currentItem();
  vtkIdType folderItem = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (currentItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qTarnelSubjectHierarchyFolderPlugin* folderPlugin = qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
      qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
    // The folder plug-in answers with a confidence, and anything above 0 counts as a folder. An
    // item it does not claim leaves folderItem invalid.
    if (folderPlugin && folderPlugin->canOwnSubjectHierarchyItem(currentItem) > 0.0)
    {
      folderItem = currentItem;
    }
  }
  vtkKSDLLabelMapVolumeNode* labelmapNode =
    vtkKSDLLabelMapVolumeNode::SafeDownCast(shNode->GetItemDataNode(currentItem));

  // What this export creates goes again when the export fails.
  vtkWeakPointer<vtkKSDLLabelMapVolumeNode> createdLabelmap;
  vtkIdType createdFolder = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (d->radioButton_Labelmap->isChecked() && !labelmapNode)
  {
    labelmapNode = NewExportLabelmap(segmentationNode, segmentIDs, scene);
    if (!labelmapNode)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to create a labelmap volume node";
      return false;
    }
    // Recorded just for a node made here. A labelmap the user picked is never put in this
    // variable, so a failed export does not delete it.
    createdLabelmap = labelmapNode;
    if (folderItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      // If a folder is the selected item, the new labelmap is placed in it instead of at the
      // default position.
      shNode->SetItemParent(shNode->GetItemByDataNode(labelmapNode), folderItem, true);
    }
  }
  if (d->radioButton_Model->isChecked() && folderItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // A segmentation "Brain" gives the folder "Brain-models", changed if the name is already
    // taken. It is created directly under the scene item.
    const std::string name = shNode->GenerateUniqueItemName(
      std::string(segmentationNode->GetName() ? segmentationNode->GetName() : "") + "-models");
    folderItem = shNode->CreateFolderItem(shNode->GetSceneItemID(), name);
    createdFolder = folderItem;
  }

  // The selector can show a table while the check box is off, because it follows the segmentation;
  // null makes sure such a table is not used.
  vtkKSDLColorTableNode* colorTableNode =
    d->UseColorTableValuesCheckBox->isChecked()
      ? vtkKSDLColorTableNode::SafeDownCast(d->ColorTableNodeSelector->currentNode())
      : nullptr;

  if (labelmapNode)
  {
    WaitCursor wait;
    const bool exported = vtkTarnelSegmentationsModuleLogic::ExportSegmentsToLabelmapNode(segmentationNode, segmentIDs,
      labelmapNode, referenceVolume, LabelmapExportExtentComputationMode, colorTableNode);
    // Restored before the warning, so the user does not answer a message box under the wait
    // cursor.
    wait.restore();
    if (!exported)
    {
      // The text is put together before the clean-up, because it needs the name of the node that
      // is about to be removed.
      const QString message = tr("Failed to export segments from segmentation %1 to labelmap node %2!\n\n"
                                 "Most probably the segment cannot be converted into binary labelmap representation.")
                                .arg(nodeName(segmentationNode), nodeName(labelmapNode));
      // The scene is asked of the node itself and tested, as the node may already have left it.
      if (createdLabelmap && createdLabelmap->GetScene())
      {
        createdLabelmap->GetScene()->RemoveNode(createdLabelmap);
      }
      qCritical().noquote() << Q_FUNC_INFO << message;
      QMessageBox::warning(nullptr, tr("Failed to export segments to labelmap"), message, QMessageBox::Ok);
      return false;
    }
  }
  else if (folderItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // Read before the export and kept as text, so the message does not depend on the folder still
    // existing.
    const QString folderName = QString::fromUtf8(shNode->GetItemName(folderItem).c_str());
    WaitCursor wait;
    const bool exported =
      vtkTarnelSegmentationsModuleLogic::ExportSegmentsToModels(segmentationNode, segmentIDs, folderItem);
    wait.restore();
    if (!exported)
    {
      const QString message = tr("Failed to export segments from segmentation %1 to models in folder %2!\n\n"
                                 "Most probably the segment cannot be converted into closed surface representation.")
                                .arg(nodeName(segmentationNode), folderName);
      // Only a folder made by this call is removed; one chosen by the user stays, whatever the
      // export did.
      if (createdFolder != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        shNode->RemoveItem(createdFolder, true, true);
      }
      qCritical().noquote() << Q_FUNC_INFO << message;
      QMessageBox::warning(nullptr, tr("Failed to export segments to models"), message, QMessageBox::Ok);
      return false;
    }
  }
  return true;
}

bool qTarnelSegmentationsModuleWidget::importToCurrentSegmentation()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->selectedSegmentationNode();
  if (!segmentationNode)
  {
    qWarning() << Q_FUNC_INFO << ": No segmentation selected";
    return false;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(this->ksdlScene());
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return false;
  }
  // The display nodes exist before the first segment arrives, so display settings can be kept for
  // the segments as they are added.
  segmentationNode->CreateDefaultDisplayNodes();

  const vtkIdType currentItem = d->SubjectHierarchyComboBox_ImportExport->currentItem();
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // Nothing selected means nothing to import, which counts as success and shows no message.
    return true;
  }
  // The kind of the chosen item decides the import, not the radio buttons: first a labelmap, then
  // a model, then a folder of models.
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(currentItem);
  vtkKSDLLabelMapVolumeNode* labelmapNode = vtkKSDLLabelMapVolumeNode::SafeDownCast(dataNode);
  vtkKSDLModelNode* modelNode = vtkKSDLModelNode::SafeDownCast(dataNode);
  vtkIdType folderItem = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  qTarnelSubjectHierarchyFolderPlugin* folderPlugin = qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
  if (folderPlugin && folderPlugin->canOwnSubjectHierarchyItem(currentItem) > 0.0)
  {
    folderItem = currentItem;
  }

  WaitCursor wait;
  QString title;
  // Doubles as the failure flag: the branches fill it on an error, and an empty text at the end
  // means success.
  QString message;
  if (labelmapNode)
  {
    const QString context = d->ComboBox_TerminologyContext->currentText();
    // The combo box shows its default text when no context is chosen. That text is meant for
    // display, so an empty name is passed to the logic in its place.
    const std::string contextName =
      context == d->ComboBox_TerminologyContext->defaultText() ? std::string() : context.toUtf8().constData();
    vtkTarnelSegmentationsModuleLogic* logic = d->logic();
    // Lives until the end of this branch, so the progress dialog is gone before a failure message
    // is shown. It watches the segmentation that receives the segments, as that object sends the
    // progress events.
    ImportProgress progress(segmentationNode->GetSegmentation(), this);
    // Unlike the static calls for models below, this one needs the logic object; a missing logic
    // is reported to the user as a failed import.
    if (!logic || !logic->ImportLabelmapToSegmentationNodeWithTerminology(labelmapNode, segmentationNode, contextName,
                    "", nullptr))
    {
      title = tr("Failed to import labelmap volume");
      message = tr("Failed to copy labels from labelmap volume node %1!").arg(nodeName(labelmapNode));
    }
  }
  else if (modelNode)
  {
    if (!vtkTarnelSegmentationsModuleLogic::ImportModelToSegmentationNode(modelNode, segmentationNode, ""))
    {
      title = tr("Failed to import model node");
      message = tr("Failed to copy polydata from model node %1!").arg(nodeName(modelNode));
    }
  }
  else if (folderItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    if (!vtkTarnelSegmentationsModuleLogic::ImportModelsToSegmentationNode(folderItem, segmentationNode, ""))
    {
      title = tr("Failed to import models");
      message = tr("Failed to copy polydata from models under folder %1!")
                  .arg(QString::fromUtf8(shNode->GetItemName(folderItem).c_str()));
    }
  }
  if (message.isEmpty())
  {
    return true;
  }
  qCritical().noquote() << Q_FUNC_INFO << ": " + message;
  QMessageBox::warning(nullptr, title, message, QMessageBox::Ok);
  wait.restore();
  return false;
}

void qTarnelSegmentationsModuleWidget::updateExportColorWidgets()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  d->ColorTableNodeSelector->setEnabled(d->UseColorTableValuesCheckBox->isChecked());
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;
  // Setting the node would raise currentNodeIDChanged and run onExportColorTableChanged, which
  // writes the table back to the segmentation. Blocking the signals keeps a mere refresh from
  // modifying the data.
  const QSignalBlocker blocker(d->ColorTableNodeSelector);
  d->ColorTableNodeSelector->setCurrentNode(
    segmentationNode ? segmentationNode->GetLabelmapConversionColorTableNode() : nullptr);
}

void qTarnelSegmentationsModuleWidget::onExportColorTableChanged()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* segmentationNode = d->SegmentationNode;
  if (!segmentationNode)
  {
    return;
  }
  // Kept in a variable because constData points into it during the call below; the pointer would
  // dangle if taken from a temporary in an earlier statement.
  const QByteArray colorTableID = d->ColorTableNodeSelector->currentNodeID().toUtf8();
  // Null removes the reference, so choosing no table is stored as having none and not as an empty
  // id.
  segmentationNode->SetLabelmapConversionColorTableNodeID(colorTableID.isEmpty() ? nullptr : colorTableID.constData());
}

//-----------------------------------------------------------------------------
// Copying and moving segments between segmentations

void qTarnelSegmentationsModuleWidget::setOtherSegmentationOrRepresentationNode(vtkKSDLNode* node)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  if (!this->ksdlScene())
  {
    qCritical() << Q_FUNC_INFO << ": Invalid scene";
    return;
  }
  if (!d->PanelEntered)
  {
    return;
  }
  // A node that is not a segmentation becomes null here, which empties the table and turns the two
  // buttons for copying to the current segmentation off.
  d->SegmentsTableView_Other->setSegmentationNode(vtkKSDLSegmentationNode::SafeDownCast(node));
  this->updateCopyMoveButtonStates();
}

void qTarnelSegmentationsModuleWidget::updateCopyMoveButtonStates()
{
  Q_D(qTarnelSegmentationsModuleWidget);
  // All four start disabled and are then enabled by two independent tests. With another
  // segmentation chosen and a current one that has no segments, just the two buttons that bring
  // segments to the current one are on.
  d->toolButton_MoveFromCurrentSegmentation->setEnabled(false);
  d->toolButton_CopyFromCurrentSegmentation->setEnabled(false);
  d->toolButton_CopyToCurrentSegmentation->setEnabled(false);
  d->toolButton_MoveToCurrentSegmentation->setEnabled(false);
  if (d->SegmentsTableView_Other->segmentationNode())
  {
    d->toolButton_CopyToCurrentSegmentation->setEnabled(true);
    d->toolButton_MoveToCurrentSegmentation->setEnabled(true);
  }
  vtkKSDLSegmentationNode* current = d->selectedSegmentationNode();
  if (current && current->GetSegmentation() && current->GetSegmentation()->GetNumberOfSegments() > 0)
  {
    d->toolButton_MoveFromCurrentSegmentation->setEnabled(true);
    d->toolButton_CopyFromCurrentSegmentation->setEnabled(true);
  }
}

void qTarnelSegmentationsModuleWidget::onMoveFromCurrentSegmentation()
{
  // The first argument gives the direction, true for from the current to the other segmentation;
  // the second removes the segment from its source, which makes the copy a move. The four slots
  // cover the four combinations.
  this->copySegmentsBetweenSegmentations(true, true);
}

void qTarnelSegmentationsModuleWidget::onCopyFromCurrentSegmentation()
{
  this->copySegmentsBetweenSegmentations(true, false);
}

void qTarnelSegmentationsModuleWidget::onCopyToCurrentSegmentation()
{
  this->copySegmentsBetweenSegmentations(false, false);
}

void qTarnelSegmentationsModuleWidget::onMoveToCurrentSegmentation()
{
  this->copySegmentsBetweenSegmentations(false, true);
}

bool qTarnelSegmentationsModuleWidget::copySegmentsBetweenSegmentations(bool copyFromCurrent, bool removeFromSource)
{
  Q_D(qTarnelSegmentationsModuleWidget);
  vtkKSDLSegmentationNode* currentNode = d->selectedSegmentationNode();
  if (!currentNode)
  {
    qWarning() << Q_FUNC_INFO << ": No current segmentation is selected";
    return false;
  }
  vtkKSDLSegmentationNode* otherNode = d->SegmentsTableView_Other->segmentationNode();
  if (!otherNode)
  {
    qWarning() << Q_FUNC_INFO << ": No other segmentation is selected";
    return false;
  }
  // For a copy to the current segmentation, copyFromCurrent is false: the other node is the
  // source, the current node is the target, and the ids come from the other table.
  vtkKSDLSegmentationNode* sourceNode = copyFromCurrent ? currentNode : otherNode;
  vtkKSDLSegmentationNode* targetNode = copyFromCurrent ? otherNode : currentNode;
  targetNode->CreateDefaultDisplayNodes();
  // Held as a list of its own, because moving takes segments out of the source and so changes the
  // table's selection while the loop runs.
  const QStringList segmentIDs = copyFromCurrent ? d->SegmentsTableView_Current->selectedSegmentIDs()
                                                 : d->SegmentsTableView_Other->selectedSegmentIDs();
  if (segmentIDs.isEmpty())
  {
    qWarning() << Q_FUNC_INFO << ": No segments are selected";
    return false;
  }
  bool copied = true;
  for (const QString& segmentID : segmentIDs)
  {
    // Stops at the first failure without undoing what went before. If the second of three segments
    // is refused, the first stays copied or moved, the third is not tried and the result is false.
    copied = this->copySegmentBetweenSegmentations(sourceNode->GetSegmentation(), targetNode->GetSegmentation(),
      segmentID, removeFromSource);
    if (!copied)
    {
      break;
    }
  }
  return copied;
}

bool qTarnelSegmentationsModuleWidget::copySegmentBetweenSegmentations(vtkSegmentation* fromSegmentation,
  vtkSegmentation* toSegmentation, QString segmentId, bool removeFromSource)
{
  if (!fromSegmentation || !toSegmentation || segmentId.isEmpty())
  {
    return false;
  }
  // Copied into a std::string at once, since the UTF-8 bytes are a temporary.
  const std::string id = segmentId.toUtf8().constData();
  vtkSegment* segment = fromSegmentation->GetSegment(id);
  if (!segment)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get segment";
    return false;
  }
  // An empty target takes the source's source representation.
  if (toSegmentation->GetNumberOfSegments() == 0)
  {
    // No segment of the target has to be converted, so the switch loses nothing, and it spares the
    // user the question further down.
    toSegmentation->SetSourceRepresentationName(fromSegmentation->GetSourceRepresentationName());
  }
  // The usual way ends here. What follows is for a segment whose data does not fit the target's
  // source representation.
  if (toSegmentation->CanAcceptSegment(segment))
  {
    return toSegmentation->CopySegmentFromSegmentation(fromSegmentation, id, removeFromSource);
  }

  qCritical().noquote() << Q_FUNC_INFO
                        << ": Segmentation cannot accept segment " +
                             QString::fromUtf8(segment->GetName() ? segment->GetName() : "");
  vtkKSDLScene* scene = this->ksdlScene();
  // The method gets bare segmentations, but the question names nodes, so their owners are looked
  // up in the scene. If either is not found, the copy is given up.
  vtkKSDLSegmentationNode* fromNode =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentation(scene, fromSegmentation);
  vtkKSDLSegmentationNode* toNode =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentation(scene, toSegmentation);
  if (!fromNode || !toNode)
  {
    qCritical() << Q_FUNC_INFO << ": Unable to get parent nodes for segmentation objects";
    return false;
  }
  const QString fromRepresentation = QString::fromUtf8(fromSegmentation->GetSourceRepresentationName().c_str());
  const QString toRepresentation = QString::fromUtf8(toSegmentation->GetSourceRepresentationName().c_str());
  // The five texts are put in by one arg call, in a single pass, so a node name that itself
  // contains "%1" is not replaced again.
  const QString question =
    tr("Cannot convert source representation '%1' into target source '%2', thus unable to copy segment '%3' from "
       "segmentation '%4' to '%5'.\n\nWould you like to change the source representation of '%5' to '%1'?\n\n"
       "Note: This may result in unwanted data loss in %5.")
      .arg(fromRepresentation, toRepresentation, segmentId, nodeName(fromNode), nodeName(toNode));
  // No is the default button because converting the target can lose data; a hasty Enter changes
  // nothing.
  const QMessageBox::StandardButton answer = QMessageBox::question(nullptr, tr("Failed to copy segment"), question,
    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes)
  {
    return false;
  }
  const std::string representation = fromSegmentation->GetSourceRepresentationName();
  // The representation has to exist in the target before it can be named as the source. If the
  // conversion fails, the old source representation stays in force.
  if (toSegmentation->CreateRepresentation(representation, false))
  {
    toSegmentation->SetSourceRepresentationName(representation);
    // Tries again from the top, now with matching source representations, so the copy goes through
    // the same checks. For a "Binary labelmap" source, the target has by then been converted to
    // "Binary labelmap" too.
    return this->copySegmentBetweenSegmentations(fromSegmentation, toSegmentation, segmentId, removeFromSource);
  }
  QMessageBox::warning(nullptr, tr("Conversion failed"),
    tr("Failed to convert %1 to %2!").arg(nodeName(toNode), fromRepresentation), QMessageBox::Ok);
  return false;
}
