/*
 * Runs the panel in which segments are edited and keeps the parameter set node, the segment editor
 * logic and the child widgets in step. User actions go through slots into the node or the logic;
 * the node's modified event then leads to updateWidgetFromKSDL(), which refreshes the controls.
 * Control signals are blocked in many places there, so that a refresh is not taken for a user's
 * choice. While the scene is in a batch, that refresh is skipped and selector changes are just
 * flagged, to be handled when the batch ends. Slice view helpers and keyboard shortcuts share the
 * same private object.
 */
#include "qKSDLSegmentEditorWidget.h"
#include "qKSDLSegmentEditorWidget_p.h"
#include "ui_qKSDLSegmentEditorWidget.h"

#include "qKSDLSegmentationFileExportWidget.h"
#include "qKSDLSegmentationGeometryDialog.h"
#include "qKSDLSegmentationShow3DButton.h"
#include "qKSDLSegmentsTableView.h"
#include "qKSDLSortFilterSegmentsProxyModel.h"

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <vtkTarnelSegmentEditorLogic.h>

#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelAbstractModule.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <vtkTarnelApplicationLogic.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkExtrasMathUtilities.h>

#include <vtkSegment.h>
#include <vtkOrientedImageData.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <ctkCheckBox.h>
#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkExpandableWidget.h>
#include <ctkFittedTextBrowser.h>
#include <ctkRangeWidget.h>
#include <ctkVTKObjectEventsObserver.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInteractorObserver.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>
#include <vector>

namespace
{
// QWidget::isVisible() is false as long as an ancestor is hidden, so the getters built on this
// report false until the panel itself is on screen, even after setVisible(true). A null widget
// counts as not visible.
bool isVisibleNow(const QWidget* widget)
{
  return widget && widget->isVisible();
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLSegmentEditorWidgetPrivate::qKSDLSegmentEditorWidgetPrivate(qKSDLSegmentEditorWidget& object)
  : q_ptr(&object)
  , SegmentEditorLogic(vtkSmartPointer<vtkTarnelSegmentEditorLogic>::New())
{
  this->EffectNameOrder << "Threshold"
                        << "Paint"
                        << "Draw"
                        << "Erase"
                        << "Level tracing"
                        << "Grow from seeds"
                        << "Fill between slices"
                        << "Margin"
                        << "Hollow"
                        << "Smoothing"
                        << "Scissors"
                        << "Islands"
                        << "Logical operators"
                        << "Mask volume";
}

qKSDLSegmentEditorWidgetPrivate::~qKSDLSegmentEditorWidgetPrivate()
{
  // The widget removed its view observations; the effects are cleaned up.
  for (qTarnelSegmentEditorAbstractEffect* effect : this->Effects)
  {
    // cleanup() has to run before the delete, while the effect is still whole. The private object
    // owns the effects in this list, so nobody else may delete them.
    effect->cleanup();
    delete effect;
  }
  this->Effects.clear();
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidgetPrivate::setupUi(qKSDLSegmentEditorWidget* widget)
{
  // The generated setupUi() creates the child widgets, so it has to run before the connections
  // below use the two selectors.
  this->Ui_qKSDLSegmentEditorWidget::setupUi(widget);

  // Both selectors follow the panel's scene through this signal; setKSDLScene() blocks their own
  // signals while the scene changes.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SegmentationNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SourceVolumeNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidgetPrivate::init()
{
  // The order matters: the widgets are created first, and the mode lists are filled before their
  // index signals are connected, because the first item added to an empty combo box already
  // changes its index. The slots would then run without a parameter set node. updateEffectList()
  // comes after the layouts for the effect buttons and options have been made.
  Q_Q(qKSDLSegmentEditorWidget);
  this->setupUi(q);
  this->SegmentationNodeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  this->SourceVolumeNodeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The two small buttons are capped to squares as high as the selector beside them: a size hint
  // of 24 pixels gives at most 24 by 24.
  const int segmentationHeight = this->SegmentationNodeComboBox->sizeHint().height();
  this->SliceRotateWarningButton->setMaximumHeight(segmentationHeight);
  this->SliceRotateWarningButton->setMaximumWidth(segmentationHeight);
  const int sourceHeight = this->SourceVolumeNodeComboBox->sizeHint().height();
  this->SpecifyGeometryButton->setMaximumHeight(sourceHeight);
  this->SpecifyGeometryButton->setMaximumWidth(sourceHeight);

  // These fixed items carry the mask mode as an int in their user data, while the segment items
  // added later carry a segment ID as a string. The code that reads the list tells the two kinds
  // apart by their position.
  this->MaskModeComboBox->addItem(QIcon(), qKSDLSegmentEditorWidget::tr("Everywhere"),
    int(vtkKSDLSegmentEditorNode::PaintAllowedEverywhere));
  this->MaskModeComboBox->addItem(QIcon(), qKSDLSegmentEditorWidget::tr("Inside all segments"),
    int(vtkKSDLSegmentEditorNode::PaintAllowedInsideAllSegments));
  this->MaskModeComboBox->addItem(QIcon(), qKSDLSegmentEditorWidget::tr("Inside all visible segments"),
    int(vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments));
  this->MaskModeComboBox->addItem(QIcon(), qKSDLSegmentEditorWidget::tr("Outside all segments"),
    int(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments));
  this->MaskModeComboBox->addItem(QIcon(), qKSDLSegmentEditorWidget::tr("Outside all visible segments"),
    int(vtkKSDLSegmentEditorNode::PaintAllowedOutsideVisibleSegments));
  this->MaskModeComboBox->insertSeparator(this->MaskModeComboBox->count());
  // Counted after the separator, which is an item too: five modes and the separator give 6, so the
  // first segment item has index 6.
  this->MaskModeComboBoxFixedItemsCount = this->MaskModeComboBox->count();

  this->OverwriteModeComboBox->addItem(qKSDLSegmentEditorWidget::tr("Overwrite all"),
    int(vtkKSDLSegmentEditorNode::OverwriteAllSegments));
  this->OverwriteModeComboBox->addItem(qKSDLSegmentEditorWidget::tr("Overwrite visible"),
    int(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments));
  this->OverwriteModeComboBox->addItem(qKSDLSegmentEditorWidget::tr("Allow overlap"),
    int(vtkKSDLSegmentEditorNode::OverwriteNone));

  this->SwitchToSegmentationsButton->setIcon(q->style()->standardIcon(QStyle::SP_ArrowRight));
  // QToolButton::setMenu() does not take ownership, so the button is made the menu's parent and
  // deletes it.
  QMenu* menu = new QMenu(qKSDLSegmentEditorWidget::tr("Segmentations"), this->SwitchToSegmentationsButton);
  QObject::connect(menu->addAction(qKSDLSegmentEditorWidget::tr("Import/export nodes...")), SIGNAL(triggered()), q,
    SLOT(onImportExportActionClicked()));
  QObject::connect(menu->addAction(qKSDLSegmentEditorWidget::tr("Export to files...")), SIGNAL(triggered()), q,
    SLOT(onExportToFilesActionClicked()));
  QObject::connect(menu->addAction(qKSDLSegmentEditorWidget::tr("Export to color table")), SIGNAL(triggered()), q,
    SLOT(onExportToColorTableActionClicked()));
  this->SwitchToSegmentationsButton->setMenu(menu);

  QObject::connect(this->SegmentationNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onSegmentationNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->SliceRotateWarningButton, SIGNAL(clicked()), q, SLOT(rotateSliceViewsToSegmentation()));
  QObject::connect(this->SpecifyGeometryButton, SIGNAL(clicked()), q, SLOT(showSegmentationGeometryDialog()));
  QObject::connect(this->SourceVolumeNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onSourceVolumeNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->SegmentsTableView, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSegmentSelectionChanged(QItemSelection, QItemSelection)));
  // The undo state is saved on the signal that comes ahead of a change in the table, so that it
  // holds the segments as they were before it.
  QObject::connect(this->SegmentsTableView, SIGNAL(segmentAboutToBeModified(QString)), q, SLOT(saveStateForUndo()));
  QObject::connect(this->AddSegmentButton, SIGNAL(clicked()), q, SLOT(onAddSegment()));
  QObject::connect(this->RemoveSegmentButton, SIGNAL(clicked()), q, SLOT(onRemoveSegment()));
  QObject::connect(this->SwitchToSegmentationsButton, SIGNAL(clicked()), q, SLOT(onSwitchToSegmentations()));
  QObject::connect(this->MaskModeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(onMaskModeChanged(int)));
  QObject::connect(this->SourceVolumeIntensityMaskCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(onSourceVolumeIntensityMaskChecked(bool)));
  QObject::connect(this->SourceVolumeIntensityMaskRangeWidget, SIGNAL(valuesChanged(double, double)), q,
    SLOT(onSourceVolumeIntensityMaskRangeChanged(double, double)));
  QObject::connect(this->OverwriteModeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(onOverwriteModeChanged(int)));
  QObject::connect(this->UndoButton, SIGNAL(clicked()), q, SLOT(undo()));
  QObject::connect(this->RedoButton, SIGNAL(clicked()), q, SLOT(redo()));

  // The logic reports by events: a changed history refreshes the undo and redo buttons, and the
  // pause and resume events are passed on to the application's rendering.
  q->qvtkConnect(this->SegmentEditorLogic, vtkTarnelSegmentEditorLogic::SegmentationHistoryChangedEvent, q,
    SLOT(onSegmentationHistoryChanged()));
  q->qvtkConnect(this->SegmentEditorLogic, vtkTarnelSegmentEditorLogic::PauseRenderEvent, q, SLOT(pauseRender()));
  q->qvtkConnect(this->SegmentEditorLogic, vtkTarnelSegmentEditorLogic::ResumeRenderEvent, q, SLOT(resumeRender()));

  // With one row selected at a time, onSegmentSelectionChanged() can work with the first selected
  // ID.
  this->SegmentsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
  this->SegmentsTableView->setHeaderVisible(true);
  this->SegmentsTableView->setVisibilityColumnVisible(true);
  this->SegmentsTableView->setColorColumnVisible(true);
  this->SegmentsTableView->setOpacityColumnVisible(false);

  // There is no segmentation yet. updateWidgetFromKSDL() later enables the add, remove and effect
  // controls, and onSegmentAddedRemoved() the switch button.
  this->AddSegmentButton->setEnabled(false);
  this->RemoveSegmentButton->setEnabled(false);
  this->SwitchToSegmentationsButton->setEnabled(false);
  this->EffectsGroupBox->setEnabled(false);
  this->OptionsGroupBox->setEnabled(false);

  // A layout created with a widget as its parent installs itself on that widget, so the pointer
  // need not be kept.
  new QGridLayout(this->EffectsGroupBox);
  this->EffectButtonGroup.setExclusive(true);
  QObject::connect(&this->EffectButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), q,
    SLOT(onEffectButtonClicked(QAbstractButton*)));
  // Not exclusive, unlike the effect buttons: undo and redo are commands, and neither stays
  // chosen.
  this->UndoRedoButtonGroup.setExclusive(false);
  this->UndoRedoButtonGroup.addButton(this->UndoButton);
  this->UndoRedoButtonGroup.addButton(this->RedoButton);

  QVBoxLayout* optionsLayout = new QVBoxLayout(this->EffectsOptionsFrame);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  optionsLayout->setSpacing(0);

  q->updateEffectList();

  // No effect is active at the start, so the options, the help text and the masking section begin
  // hidden or empty.
  this->OptionsGroupBox->hide();
  this->OptionsGroupBox->setTitle(QString());
  this->EffectHelpBrowser->setText(QString());
  this->MaskingGroupBox->hide();
  q->updateSliceRotateWarningButtonVisibility();
}

//-----------------------------------------------------------------------------
QToolButton* qKSDLSegmentEditorWidgetPrivate::toolButton(qTarnelSegmentEditorAbstractEffect* effect) const
{
  // The link between an effect and its button is the button's Effect property, which holds the
  // effect as a QObject. The result is null when no tool button carries this effect.
  for (QAbstractButton* button : this->EffectButtonGroup.buttons())
  {
    QObject* held = button->property("Effect").value<QObject*>();
    if (held == static_cast<QObject*>(effect) && qobject_cast<QToolButton*>(button))
    {
      return qobject_cast<QToolButton*>(button);
    }
  }
  return nullptr;
}

void qKSDLSegmentEditorWidgetPrivate::notifyEffectsOfSourceVolumeNodeChange()
{
  for (qTarnelSegmentEditorAbstractEffect* effect : this->Effects)
  {
    // Both callbacks are called for the same change, so an effect can react through either name.
    // updateWidgetFromSourceVolumeNode() sends its two signals in the same way.
    effect->sourceVolumeNodeChanged();
    effect->masterVolumeNodeChanged();
  }
}

void qKSDLSegmentEditorWidgetPrivate::notifyEffectsOfLayoutChange()
{
  for (qTarnelSegmentEditorAbstractEffect* effect : this->Effects)
  {
    effect->layoutChanged();
  }
}

void qKSDLSegmentEditorWidgetPrivate::selectFirstSegment()
{
  // The segment is selected in the table, whose selection signal leads to
  // onSegmentSelectionChanged() and from there to the parameter set node. With no segments the
  // selection is left as it is.
  std::vector<std::string> ids;
  this->SegmentEditorLogic->GetSegmentIDs(ids);
  if (!ids.empty())
  {
    this->SegmentsTableView->setSelectedSegmentIDs(QStringList() << QString::fromStdString(ids.front()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidgetPrivate::updateWidgetFromSegmentationNode()
{
  // Two things are compared with the logic's node: what the selector shows, and SegmentationNode,
  // the node whose events are observed. Observers, table, 3D button and display defaults are moved
  // over just when the observed node changes, so a plain refresh stays cheap.
  Q_Q(qKSDLSegmentEditorWidget);
  if (!this->ParameterSetNode)
  {
    // Reported as the widget's own step.
    qCritical() << "void qKSDLSegmentEditorWidget::updateWidgetFromSegmentationNode()" << InvalidNode;
    return;
  }
  vtkKSDLSegmentationNode* node = this->SegmentEditorLogic->GetSegmentationNode();
  if (this->SegmentationNodeComboBox->currentNode() != node)
  {
    // Unblocked, setCurrentNode() would emit currentNodeChanged and come back through
    // onSegmentationNodeChanged() as if the user had picked the node.
    const bool blocked = this->SegmentationNodeComboBox->blockSignals(true);
    this->SegmentationNodeComboBox->setCurrentNode(node);
    this->SegmentationNodeComboBox->blockSignals(blocked);
  }
  if (node != this->SegmentationNode)
  {
    // qvtkReconnect() needs the old node to drop its observers while adding those of the new one,
    // so SegmentationNode must not change until the last of these calls is done.
    vtkKSDLSegmentationNode* old = this->SegmentationNode;
    q->qvtkReconnect(old, node, vtkCommand::ModifiedEvent, q, SLOT(updateWidgetFromKSDL()));
    q->qvtkReconnect(old, node, vtkSegmentation::RepresentationModified, q, SLOT(onSegmentAddedRemoved()));
    q->qvtkReconnect(old, node, vtkSegmentation::SegmentAdded, q, SLOT(onSegmentAddedRemoved()));
    q->qvtkReconnect(old, node, vtkSegmentation::SegmentRemoved, q, SLOT(onSegmentAddedRemoved()));
    q->qvtkReconnect(old, node, vtkSegmentation::SegmentModified, q, SLOT(updateMaskingSection()));
    q->qvtkReconnect(old, node, vtkKSDLDisplayableNode::DisplayModifiedEvent, q, SLOT(onSegmentationDisplayModified()));
    q->qvtkReconnect(old, node, vtkSegmentation::SourceRepresentationModified, q,
      SLOT(updateSliceRotateWarningButtonVisibility()));
    // Stored before the widgets below are filled. Selecting a segment can lead back into
    // updateWidgetFromKSDL(), and that nested call must find the node already current, or it would
    // run this block again.
    this->SegmentationNode = node;
    {
      const bool blocked = this->SegmentsTableView->blockSignals(true);
      this->SegmentsTableView->setSegmentationNode(node);
      this->SegmentsTableView->blockSignals(blocked);
    }
    this->Show3DButton->setSegmentationNode(node);
    if (node)
    {
      // The reference image becomes the source volume by way of the selector: its signals are not
      // blocked here, so onSourceVolumeNodeChanged() hands the volume to the logic.
      this->SourceVolumeNodeComboBox->setCurrentNode(
        node->GetNodeReference(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole()));
      // The display node has to exist before preferred representations can be set on it.
      node->CreateDefaultDisplayNodes();
      vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
      vtkSegmentation* segmentation = node->GetSegmentation();
      if (display && segmentation)
      {
        // A representation is preferred just where the segmentation already holds it, so choosing
        // how to display the segments asks for no conversion.
        if (segmentation->ContainsRepresentation("Closed surface"))
        {
          display->SetPreferredDisplayRepresentationName3D("Closed surface");
        }
        if (segmentation->ContainsRepresentation("Binary labelmap"))
        {
          display->SetPreferredDisplayRepresentationName2D("Binary labelmap");
        }
      }
      if (segmentation && segmentation->GetNumberOfSegments() > 0)
      {
        this->selectFirstSegment();
      }
      q->hideLabelLayer();
    }
    emit q->segmentationNodeChanged(this->SegmentationNode);
  }
  // Runs for an unchanged node as well, since its segments may differ from the mask list. With a
  // null node it disables the switch button and takes the segment items out of that list.
  q->onSegmentAddedRemoved();
}

void qKSDLSegmentEditorWidgetPrivate::updateWidgetFromSourceVolumeNode()
{
  // Without a segmentation in the parameter set this returns early and keeps the cached volume and
  // its observer. The cached volume is also compared with the logic's, so an unchanged volume
  // sends no signals and does not disturb the slice views.
  Q_Q(qKSDLSegmentEditorWidget);
  if (!this->ParameterSetNode)
  {
    // Reported as the widget's own step.
    qCritical() << "void qKSDLSegmentEditorWidget::updateWidgetFromSourceVolumeNode()" << InvalidNode;
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = this->ParameterSetNode->GetSegmentationNode();
  if (!segmentationNode || !segmentationNode->GetSegmentation())
  {
    return;
  }
  vtkKSDLVolumeNode* volume = this->SegmentEditorLogic->GetSourceVolumeNode();
  if (volume == this->SourceVolumeNode)
  {
    return;
  }
  // SourceVolumeNode still has to be the old volume here, so that its observer is removed.
  q->qvtkReconnect(this->SourceVolumeNode, volume, vtkKSDLVolumeNode::ImageDataModifiedEvent, q,
    SLOT(onSourceVolumeImageDataModified()));
  this->SourceVolumeNode = volume;
  {
    const bool blocked = this->SourceVolumeNodeComboBox->blockSignals(true);
    this->SourceVolumeNodeComboBox->setCurrentNode(volume);
    this->SourceVolumeNodeComboBox->blockSignals(blocked);
  }
  if (volume && this->AutoShowSourceVolumeNode)
  {
    q->showSourceVolumeInSliceViewers(false, false);
  }
  // The intensity range is brought up to date before the signals go out, so listeners and effects
  // find the panel already adjusted to the new volume.
  q->onSourceVolumeImageDataModified();
  emit q->sourceVolumeNodeChanged(volume);
  emit q->masterVolumeNodeChanged(volume);
  this->notifyEffectsOfSourceVolumeNodeChange();
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLSegmentEditorWidgetPrivate::sliceLogics()
{
  // The result is null without an application or a layout manager;
  // showSourceVolumeInSliceViewers() and hideLabelLayer() then do nothing.
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  return layoutManager ? layoutManager->ksdlSliceLogics() : nullptr;
}

//-----------------------------------------------------------------------------
qKSDLSegmentEditorWidget::qKSDLSegmentEditorWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentEditorWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentEditorWidget);
  // Called from here and not from the private constructor, because init() calls methods of this
  // widget that need d_ptr to be set.
  d->init();
}

qKSDLSegmentEditorWidget::~qKSDLSegmentEditorWidget()
{
  // The view observers hold this widget: they go before anything else.
  this->removeViewObservations();
  // The shortcuts may have been installed on another window that outlives this panel, so they are
  // removed here.
  this->uninstallKeyboardShortcuts();
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentEditorNode* qKSDLSegmentEditorWidget::ksdlSegmentEditorNode() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->ParameterSetNode;
}

// Answers from the selector, whereas sourceVolumeNode() asks the logic. During a scene batch the
// selector can already show a node that the logic has not been given yet.
vtkKSDLNode* qKSDLSegmentEditorWidget::segmentationNode() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SegmentationNodeComboBox->currentNode();
}

QString qKSDLSegmentEditorWidget::segmentationNodeID() const
{
  vtkKSDLNode* node = this->segmentationNode();
  return node && node->GetID() ? QString::fromUtf8(node->GetID()) : QString();
}

vtkKSDLNode* qKSDLSegmentEditorWidget::sourceVolumeNode() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SegmentEditorLogic->GetSourceVolumeNode();
}

// Reads the cached volume, so after a change in the logic this catches up with sourceVolumeNode()
// at the next successful refresh.
QString qKSDLSegmentEditorWidget::sourceVolumeNodeID() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SourceVolumeNode && d->SourceVolumeNode->GetID() ? QString::fromUtf8(d->SourceVolumeNode->GetID())
                                                             : QString();
}

QString qKSDLSegmentEditorWidget::currentSegmentID() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return QString::fromStdString(d->SegmentEditorLogic->GetCurrentSegmentID());
}

vtkKSDLInteractionNode* qKSDLSegmentEditorWidget::interactionNode() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->InteractionNode;
}

vtkTarnelSegmentEditorLogic* qKSDLSegmentEditorWidget::segmentEditorLogic() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SegmentEditorLogic;
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (newScene == this->ksdlScene())
  {
    return;
  }
  // Kept for the reconnects at the end, because the superclass call replaces the scene.
  vtkKSDLScene* oldScene = this->ksdlScene();
  {
    // The selectors receive the new scene during the superclass call and may change their current
    // node while doing so. With their signals blocked, such a change does not reach the slots and
    // overwrite the parameter set.
    const bool segmentationBlocked = d->SegmentationNodeComboBox->blockSignals(true);
    const bool sourceBlocked = d->SourceVolumeNodeComboBox->blockSignals(true);
    this->Superclass::setKSDLScene(newScene);
    d->SegmentationNodeComboBox->blockSignals(segmentationBlocked);
    d->SourceVolumeNodeComboBox->blockSignals(sourceBlocked);
  }
  // The logic gets the scene before updateWidgetFromKSDL() runs below, since that refresh takes
  // its nodes from the logic.
  d->SegmentEditorLogic->SetKSDLScene(newScene);
  d->SegmentEditorLogic->SetVerbose(true);

  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    // UniqueConnection keeps a second scene change from connecting the slot again, which would run
    // it twice per layout change.
    QObject::connect(app->layoutManager(), SIGNAL(layoutChanged(int)), this, SLOT(onLayoutChanged(int)),
      Qt::UniqueConnection);
  }
  vtkKSDLInteractionNode* interaction =
    newScene ? vtkKSDLInteractionNode::SafeDownCast(newScene->GetNodeByID("vtkKSDLInteractionNodeSingleton")) : nullptr;
  // With a null scene the new interaction node is null too, and the call just drops the old
  // observer.
  this->qvtkReconnect(d->InteractionNode, interaction, vtkCommand::ModifiedEvent, this,
    SLOT(onInteractionNodeModified()));
  d->InteractionNode = interaction;

  this->updateWidgetFromKSDL();

  this->qvtkReconnect(oldScene, newScene, vtkKSDLScene::EndCloseEvent, this, SLOT(onKSDLSceneEndCloseEvent()));
  this->qvtkReconnect(oldScene, newScene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(onKSDLSceneEndBatchProcessEvent()));
}

void qKSDLSegmentEditorWidget::setKSDLSegmentEditorNode(vtkKSDLSegmentEditorNode* newSegmentEditorNode)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (newSegmentEditorNode == d->ParameterSetNode)
  {
    return;
  }
  this->qvtkReconnect(d->ParameterSetNode, newSegmentEditorNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->ParameterSetNode = newSegmentEditorNode;
  // The logic must hold the new parameter set before the refresh below, which asks it for the
  // segmentation and the source volume.
  d->SegmentEditorLogic->SetSegmentEditorNode(newSegmentEditorNode);
  if (newSegmentEditorNode)
  {
    this->initializeParameterSetNode();
    this->updateWidgetFromKSDL();
  }
}

// Replaces the interaction node that setKSDLScene() looked up; a later change of scene replaces it
// again.
void qKSDLSegmentEditorWidget::setInteractionNode(vtkKSDLInteractionNode* interactionNode)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (interactionNode == d->InteractionNode)
  {
    return;
  }
  this->qvtkReconnect(d->InteractionNode, interactionNode, vtkCommand::ModifiedEvent, this,
    SLOT(onInteractionNodeModified()));
  d->InteractionNode = interactionNode;
}

void qKSDLSegmentEditorWidget::initializeParameterSetNode()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    return;
  }
  // StartModify() holds back the node's modified event until EndModify(), so the defaults of many
  // effects lead to one refresh of the panel and not to one per parameter.
  const int wasModifying = d->ParameterSetNode->StartModify();
  for (qTarnelSegmentEditorAbstractEffect* effect : d->Effects)
  {
    // The effect is given its node first, as the defaults in the next call are meant for that
    // node.
    effect->setParameterSetNode(d->ParameterSetNode);
    effect->setKSDLDefaults();
    // Reconnecting instead of connecting keeps a single observer per effect, although this method
    // runs again for the same node after a scene is closed.
    this->qvtkReconnect(d->ParameterSetNode, vtkKSDLSegmentEditorNode::EffectParameterModified, effect,
      SLOT(updateGUIFromKSDL()));
  }
  d->ParameterSetNode->EndModify(wasModifying);
}

void qKSDLSegmentEditorWidget::onKSDLSceneEndCloseEvent()
{
  // After a scene is closed the effects get the node and their defaults once more, before the
  // refresh shows the result.
  this->initializeParameterSetNode();
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentEditorWidget::onKSDLSceneEndBatchProcessEvent()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!this->ksdlScene())
  {
    return;
  }
  const bool segmentationChosen = d->SegmentationChosenInBatch;
  const bool sourceVolumeChosen = d->SourceVolumeChosenInBatch;
  // The flags are copied and cleared before the logic is called, so that they describe just the
  // batch that has ended and a change caused below can set them afresh.
  d->SegmentationChosenInBatch = false;
  d->SourceVolumeChosenInBatch = false;
  if (d->ParameterSetNode)
  {
    vtkKSDLNode* selected = d->SegmentationNodeComboBox->currentNode();
    // A selector that differs from the node is taken as a choice just when the flag says that it
    // changed during the batch. Otherwise the difference is stale, and the refresh at the end sets
    // the selector from the logic's node.
    if (segmentationChosen && d->ParameterSetNode->GetSegmentationNode() != selected &&
        selected != d->SegmentEditorLogic->GetSegmentationNode())
    {
      d->SegmentEditorLogic->SetSegmentationNode(vtkKSDLSegmentationNode::SafeDownCast(selected));
      d->ParameterSetNode->SetActiveEffectName("");
    }
    vtkKSDLNode* source = d->SourceVolumeNodeComboBox->currentNode();
    if (sourceVolumeChosen && d->ParameterSetNode->GetSourceVolumeNode() != source)
    {
      d->SegmentEditorLogic->SetSourceVolumeNode(vtkKSDLVolumeNode::SafeDownCast(source));
    }
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // A refresh skipped during a batch is not lost: onKSDLSceneEndBatchProcessEvent() calls this
  // method again.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  if (!d->ParameterSetNode)
  {
    // Without a parameter set there is nowhere to store a choice, so the main controls are
    // disabled and the 3D button is locked.
    d->SegmentationNodeComboBox->setEnabled(false);
    d->EffectsGroupBox->setEnabled(false);
    d->MaskingGroupBox->setEnabled(false);
    d->EffectsOptionsFrame->setEnabled(false);
    d->SourceVolumeNodeComboBox->setEnabled(false);
    d->Show3DButton->setLocked(true);
    return;
  }
  d->SegmentationNodeComboBox->setEnabled(true);
  // The smart pointer keeps the node alive to the end of this method. Signals sent below could
  // make the panel let go of it, and EndModify() has to be called on the same node as
  // StartModify().
  vtkSmartPointer<vtkKSDLSegmentEditorNode> node = d->ParameterSetNode.GetPointer();
  const int wasModifying = node->StartModify();

  // The segmentation comes first, because this step may set a source volume from the
  // segmentation's reference image. The next step then finds that volume in the logic.
  d->updateWidgetFromSegmentationNode();
  d->updateWidgetFromSourceVolumeNode();
  this->updateSliceRotateWarningButtonVisibility();

  const bool haveSegmentation = d->SegmentationNode != nullptr;
  d->EffectsGroupBox->setEnabled(haveSegmentation);
  d->MaskingGroupBox->setEnabled(haveSegmentation);
  d->EffectsOptionsFrame->setEnabled(haveSegmentation);
  d->SourceVolumeNodeComboBox->setEnabled(haveSegmentation);

  QString selectedID = QString::fromUtf8(node->GetSelectedSegmentID() ? node->GetSelectedSegmentID() : "");
  // An ID that the segmentation does not hold, such as that of a segment just removed, has a
  // negative index and is treated as no selection. The remove button is then disabled and the
  // table selection cleared; the node is not written here.
  if (!selectedID.isEmpty() && (!d->SegmentationNode || !d->SegmentationNode->GetSegmentation() ||
                                 d->SegmentationNode->GetSegmentation()->GetSegmentIndex(selectedID.toStdString()) < 0))
  {
    selectedID.clear();
  }
  d->AddSegmentButton->setEnabled(d->SegmentEditorLogic->CanAddSegments());
  d->RemoveSegmentButton->setEnabled(!selectedID.isEmpty() && !d->ReadOnly);
  d->Show3DButton->setLocked(d->ReadOnly);
  if (selectedID.isEmpty())
  {
    d->SegmentsTableView->clearSelection();
  }
  else if (d->SegmentEditorLogic->GetSegmentationNode())
  {
    d->SegmentsTableView->setSelectedSegmentIDs(QStringList() << selectedID);
  }
  d->SegmentsTableView->setReadOnly(d->ReadOnly);

  this->updateEffectsSectionFromKSDL();
  this->updateUndoRedoButtonsState();
  this->updateMaskingSection();
  // The mask list was rebuilt with the segments above: a mask mode it does
  // not hold falls back to its first item.
  if (d->SegmentationNode && d->SegmentationNode->GetSegmentation() && d->MaskModeComboBox->currentIndex() < 0)
  {
    // Signals are not blocked, so onMaskModeChanged() also writes the first mode, Everywhere, to
    // the node.
    d->MaskModeComboBox->setCurrentIndex(0);
  }
  // Changes made to the node during the refresh are reported now, together and not one by one.
  node->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::setSegmentationNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentEditorWidget);
  // SafeDownCast() gives null for a null node and for a node of another type, so such a call
  // clears the segmentation.
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  if (segmentationNode == d->SegmentEditorLogic->GetSegmentationNode())
  {
    return;
  }
  d->SegmentEditorLogic->SetSegmentationNode(segmentationNode);
  if (d->ParameterSetNode)
  {
    // The active effect is turned off on a switch, so that it does not carry over from one
    // segmentation to the next.
    d->ParameterSetNode->SetActiveEffectName("");
  }
}

void qKSDLSegmentEditorWidget::setSegmentationNodeID(const QString& nodeID)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << " failed: KSDL scene is not set";
    return;
  }
  // An ID that does not lead to a segmentation node ends up as null and clears the current
  // segmentation.
  this->setSegmentationNode(vtkKSDLSegmentationNode::SafeDownCast(scene->GetNodeByID(nodeID.toUtf8().constData())));
}

void qKSDLSegmentEditorWidget::setSourceVolumeNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->SetSourceVolumeNode(vtkKSDLVolumeNode::SafeDownCast(node));
}

void qKSDLSegmentEditorWidget::setSourceVolumeNodeID(const QString& nodeID)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->SetSourceVolumeNodeID(nodeID.toUtf8().constData());
}

void qKSDLSegmentEditorWidget::onSegmentationNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  if (scene->IsBatchProcessing())
  {
    // The change is just noted here: the selector may change several times while nodes are added
    // and removed. onKSDLSceneEndBatchProcessEvent() reads its final node and applies it once.
    d->SegmentationChosenInBatch = true;
    return;
  }
  this->setSegmentationNode(node);
}

void qKSDLSegmentEditorWidget::onSourceVolumeNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  if (scene->IsBatchProcessing())
  {
    d->SourceVolumeChosenInBatch = true;
    return;
  }
  d->SegmentEditorLogic->SetSourceVolumeNode(vtkKSDLVolumeNode::SafeDownCast(node));
}

void qKSDLSegmentEditorWidget::setCurrentSegmentID(const QString& segmentID)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (d->ParameterSetNode)
  {
    // Just the node is written; its modified event brings the refresh that selects the row in the
    // table. Without a parameter set the call has no effect.
    d->ParameterSetNode->SetSelectedSegmentID(segmentID.toUtf8().constData());
  }
}

void qKSDLSegmentEditorWidget::onSourceVolumeImageDataModified()
{
  Q_D(qKSDLSegmentEditorWidget);
  vtkImageData* image = d->SourceVolumeNode ? d->SourceVolumeNode->GetImageData() : nullptr;
  // A scalar range can be computed only from an image with scalars. Without them the widget is
  // disabled and keeps the range it had.
  if (image && image->GetPointData() && image->GetPointData()->GetScalars())
  {
    double range[2];
    image->GetScalarRange(range);
    d->SourceVolumeIntensityMaskRangeWidget->setRange(range[0], range[1]);
    d->SourceVolumeIntensityMaskRangeWidget->setEnabled(true);
  }
  else
  {
    d->SourceVolumeIntensityMaskRangeWidget->setEnabled(false);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::onSegmentAddedRemoved()
{
  // Keeps the segment part of the mask list in step with the segmentation: one item per segment,
  // in the segments' order, after the fixed items. If count, IDs and names already agree, the list
  // is left alone; otherwise the segment items are dropped and built anew.
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLSegmentationNode* node = nullptr;
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
  }
  else
  {
    node = d->ParameterSetNode->GetSegmentationNode();
  }
  d->SwitchToSegmentationsButton->setEnabled(node != nullptr);
  vtkSegmentation* shownSegmentation = node ? node->GetSegmentation() : nullptr;
  // A negative index means that the list has no valid choice. The shortcut is then not taken, so
  // that the fallback at the end of this method can choose the first item.
  if (shownSegmentation && d->MaskModeComboBox->currentIndex() >= 0)
  {
    // A refresh with the same segments keeps the list as it is: rebuilding
    // it item by item is most of the panel's refresh with many segments.
    std::vector<std::string> ids;
    shownSegmentation->GetSegmentIDs(ids);
    // With 6 fixed items and 3 segments the list must have 9 items, and segment 0 is compared with
    // item 6, segment 1 with item 7 and segment 2 with item 8.
    bool same = d->MaskModeComboBox->count() == d->MaskModeComboBoxFixedItemsCount + int(ids.size());
    for (int i = 0; same && i < int(ids.size()); ++i)
    {
      vtkSegment* segment = shownSegmentation->GetSegment(ids[i]);
      const int item = d->MaskModeComboBoxFixedItemsCount + i;
      same = segment && d->MaskModeComboBox->itemData(item).toString() == QString::fromLocal8Bit(ids[i].c_str()) &&
             d->MaskModeComboBox->itemText(item) ==
               tr("Inside ") + QString::fromUtf8(segment->GetName() ? segment->GetName() : "");
    }
    if (same)
    {
      return;
    }
  }
  const bool blocked = d->MaskModeComboBox->blockSignals(true);
  QString remembered;
  // The chosen segment is remembered by its ID and not by its position, because the rebuild can
  // move it.
  if (d->MaskModeComboBox->currentIndex() >= d->MaskModeComboBoxFixedItemsCount)
  {
    remembered = d->MaskModeComboBox->currentData().toString();
  }
  // Taking items from the end leaves the fixed items and their indexes untouched.
  while (d->MaskModeComboBox->count() > d->MaskModeComboBoxFixedItemsCount)
  {
    d->MaskModeComboBox->removeItem(d->MaskModeComboBox->count() - 1);
  }
  if (!node || !node->GetSegmentation())
  {
    d->MaskModeComboBox->blockSignals(blocked);
    return;
  }
  vtkSegmentation* segmentation = node->GetSegmentation();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    d->MaskModeComboBox->addItem(tr("Inside ") + QString::fromUtf8(segment->GetName() ? segment->GetName() : ""),
      QString::fromLocal8Bit(id.c_str()));
  }
  if (!remembered.isEmpty())
  {
    // If the remembered segment is gone, findData() gives -1 and the list is left without a
    // choice, which the fallback below picks up.
    d->MaskModeComboBox->setCurrentIndex(
      d->MaskModeComboBox->findData(remembered, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  d->MaskModeComboBox->blockSignals(blocked);
  if (d->MaskModeComboBox->currentIndex() < 0)
  {
    // The earlier signal state has been restored by now. Unless signals were blocked before,
    // onMaskModeChanged() runs too and moves the node away from a segment that no longer exists.
    d->MaskModeComboBox->setCurrentIndex(0);
  }
}

void qKSDLSegmentEditorWidget::updateMaskingSection()
{
  // Copies the node's masking and overwrite settings into the controls, with signals blocked so
  // that the copy is not written back as a user's change. It is also connected to SegmentModified,
  // which is how a renamed segment gets its new text in the list.
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // While the scene is closing its nodes are being taken apart, so nothing is read from them.
  if (!scene || scene->IsClosing())
  {
    return;
  }
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  vtkKSDLSegmentEditorNode* node = d->ParameterSetNode;
  {
    const bool blocked = d->MaskModeComboBox->blockSignals(true);
    const QVariant data = node->GetMaskMode() == vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment
                            ? QVariant(QString::fromUtf8(node->GetMaskSegmentID() ? node->GetMaskSegmentID() : ""))
                            : QVariant(node->GetMaskMode());
    int index = -1;
    // The two kinds of items need different tests, which a single findData() cannot make: a
    // segment ID must match a segment item, and a mode number a fixed item. isValid() leaves out
    // the separator, whose missing data would convert to 0 and could match a mode with that
    // number.
    for (int i = 0; i < d->MaskModeComboBox->count() && index < 0; ++i)
    {
      const bool segmentItem = i >= d->MaskModeComboBoxFixedItemsCount;
      const QVariant itemData = d->MaskModeComboBox->itemData(i);
      if (node->GetMaskMode() == vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment
            ? (segmentItem && itemData.toString() == data.toString())
            : (!segmentItem && itemData.isValid() && itemData.toInt() == data.toInt()))
      {
        index = i;
      }
    }
    // If nothing matched, the index is -1 and the list shows no choice; updateWidgetFromKSDL()
    // then falls back to the first item.
    d->MaskModeComboBox->setCurrentIndex(index);
    d->MaskModeComboBox->blockSignals(blocked);
  }
  {
    const bool blocked = d->SourceVolumeIntensityMaskCheckBox->blockSignals(true);
    d->SourceVolumeIntensityMaskCheckBox->setChecked(node->GetSourceVolumeIntensityMask());
    d->SourceVolumeIntensityMaskCheckBox->blockSignals(blocked);
  }
  if (vtkKSDLSegmentationNode* segmentationNode = node->GetSegmentationNode())
  {
    // The segments' items are in the segments' order; otherwise they are
    // found by their IDs, all in one pass over the list: a search of the
    // list per segment grows with the square of the segments.
    QHash<QString, int> segmentItems;
    std::vector<std::string> ids;
    segmentationNode->GetSegmentation()->GetSegmentIDs(ids);
    for (int position = 0; position < int(ids.size()); ++position)
    {
      const QString id = QString::fromLocal8Bit(ids[position].c_str());
      // With 6 fixed items, the segment at position 2 is expected at item 8. The hash is filled at
      // the first segment that is not where it is expected, so a list in order costs no hashing.
      int index = d->MaskModeComboBoxFixedItemsCount + position;
      if (index >= d->MaskModeComboBox->count() || d->MaskModeComboBox->itemData(index).toString() != id)
      {
        if (segmentItems.isEmpty())
        {
          for (int i = d->MaskModeComboBoxFixedItemsCount; i < d->MaskModeComboBox->count(); ++i)
          {
            segmentItems.insert(d->MaskModeComboBox->itemData(i).toString(), i);
          }
        }
        // A segment without an item gives -1 and is skipped by the test below;
        // onSegmentAddedRemoved() is what adds items.
        index = segmentItems.value(id, -1);
      }
      if (index >= d->MaskModeComboBoxFixedItemsCount)
      {
        // A renamed segment keeps the "Inside " wording its item was built with.
        const char* name = segmentationNode->GetSegmentation()->GetSegment(ids[position])->GetName();
        const QString text = tr("Inside ") + QString::fromUtf8(name ? name : "");
        if (d->MaskModeComboBox->itemText(index) != text)
        {
          d->MaskModeComboBox->setItemText(index, text);
        }
      }
    }
  }
  double range[2];
  node->GetSourceVolumeIntensityMaskRange(range);
  // Equal limits are taken as a range that has not been set. The middle half of the volume's range
  // is used instead: scalars from 0 to 400 have a width of 400 and give a mask from 100 to 300.
  // Without scalars both limits become 0.
  if (node->GetSourceVolumeIntensityMask() && range[0] == range[1])
  {
    double scalarRange[2] = { 0.0, 0.0 };
    vtkImageData* image = d->SourceVolumeNode ? d->SourceVolumeNode->GetImageData() : nullptr;
    if (image && image->GetPointData() && image->GetPointData()->GetScalars())
    {
      image->GetScalarRange(scalarRange);
    }
    const double width = scalarRange[1] - scalarRange[0];
    node->SetSourceVolumeIntensityMaskRange(scalarRange[0] + 0.25 * width, scalarRange[0] + 0.75 * width);
    // Read back, so that the widget below shows what the node now holds.
    node->GetSourceVolumeIntensityMaskRange(range);
  }
  {
    const bool blocked = d->SourceVolumeIntensityMaskRangeWidget->blockSignals(true);
    d->SourceVolumeIntensityMaskRangeWidget->setVisible(node->GetSourceVolumeIntensityMask());
    d->SourceVolumeIntensityMaskRangeWidget->setMinimumValue(range[0]);
    d->SourceVolumeIntensityMaskRangeWidget->setMaximumValue(range[1]);
    d->SourceVolumeIntensityMaskRangeWidget->blockSignals(blocked);
  }
  {
    const bool blocked = d->OverwriteModeComboBox->blockSignals(true);
    d->OverwriteModeComboBox->setCurrentIndex(d->OverwriteModeComboBox->findData(node->GetOverwriteMode()));
    d->OverwriteModeComboBox->blockSignals(blocked);
  }
}

void qKSDLSegmentEditorWidget::onMaskModeChanged(int index)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  if (index < d->MaskModeComboBoxFixedItemsCount)
  {
    d->ParameterSetNode->SetMaskMode(d->MaskModeComboBox->itemData(index).toInt());
  }
  else
  {
    // The segment ID is written before the mode. In the other order the node would announce the
    // single segment mode while still naming the previous segment or none.
    d->ParameterSetNode->SetMaskSegmentID(d->MaskModeComboBox->itemData(index).toString().toUtf8().constData());
    d->ParameterSetNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment);
  }
}

void qKSDLSegmentEditorWidget::onOverwriteModeChanged(int index)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  d->ParameterSetNode->SetOverwriteMode(d->OverwriteModeComboBox->itemData(index).toInt());
}

void qKSDLSegmentEditorWidget::onSourceVolumeIntensityMaskChecked(bool checked)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  d->ParameterSetNode->SetSourceVolumeIntensityMask(checked);
}

void qKSDLSegmentEditorWidget::onSourceVolumeIntensityMaskRangeChanged(double low, double high)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  d->ParameterSetNode->SetSourceVolumeIntensityMaskRange(low, high);
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::onSegmentSelectionChanged(const QItemSelection& selected,
  const QItemSelection& deselected)
{
  Q_UNUSED(selected);
  Q_UNUSED(deselected);
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  // The signal's arguments hold just what was added and removed, so the whole selection is read
  // from the table.
  const QStringList ids = d->SegmentsTableView->selectedSegmentIDs();
  const QString newID = ids.isEmpty() ? QString() : ids.first();
  const QString currentID = d->ParameterSetNode->GetSelectedSegmentID()
                              ? QString::fromUtf8(d->ParameterSetNode->GetSelectedSegmentID())
                              : QString();
  // Ends the circle between table and node: updateWidgetFromKSDL() selects the node's segment in
  // the table, and the signal from that stops here because both IDs already agree.
  if (newID == currentID)
  {
    return;
  }
  if (ids.isEmpty())
  {
    d->ParameterSetNode->SetSelectedSegmentID(nullptr);
    // An effect that works on one segment has nothing to act on without a selection, so it is
    // turned off; an effect that does not work per segment stays active.
    if (d->ActiveEffect && d->ActiveEffect->perSegment())
    {
      d->ParameterSetNode->SetActiveEffectName("");
    }
  }
  else
  {
    d->ParameterSetNode->SetSelectedSegmentID(newID.toUtf8().constData());
  }
  this->updateWidgetFromKSDL();
  // Sent after the refresh, so listeners find the panel already showing the new segment.
  emit currentSegmentIDChanged(newID);
}

void qKSDLSegmentEditorWidget::onAddSegment()
{
  Q_D(qKSDLSegmentEditorWidget);
  // The new segment takes the first status from 0 to 3 that the table shows, and the filter text
  // as its name, so that the current filters do not hide it at once. If 2 and 3 are shown the
  // status is 2; if none of them is, it stays 0.
  int status = 0;
  for (int candidate = 0; candidate < 4; ++candidate)
  {
    if (d->SegmentsTableView->statusShown(candidate))
    {
      status = candidate;
      break;
    }
  }
  const std::string name = d->SegmentsTableView->textFilter().toUtf8().constData();
  const std::string id = d->SegmentEditorLogic->AddEmptySegment(name, status);
  // An empty ID means that no segment was added, and then there is no row to look for.
  if (!id.empty())
  {
    const int row = d->SegmentsTableView->rowForSegmentID(QString::fromStdString(id));
    // The row is negative when the table does not list the segment, so there is nothing to scroll
    // to.
    if (row >= 0)
    {
      QTableView* table = d->SegmentsTableView->tableWidget();
      table->scrollTo(table->model()->index(row, 0));
    }
  }
}

void qKSDLSegmentEditorWidget::onRemoveSegment()
{
  Q_D(qKSDLSegmentEditorWidget);
  // The logic removes the segment and returns the ID of the one to select next; if it returns an
  // empty ID, the table is left as it is.
  const std::string next = d->SegmentEditorLogic->RemoveSelectedSegment();
  if (!next.empty())
  {
    d->SegmentsTableView->setSelectedSegmentIDs(QStringList() << QString::fromStdString(next));
  }
}

//-----------------------------------------------------------------------------
// Visibility properties
bool qKSDLSegmentEditorWidget::segmentationNodeSelectorVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->SegmentationNodeComboBox);
}

void qKSDLSegmentEditorWidget::setSegmentationNodeSelectorVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentationNodeComboBox->setVisible(visible);
  d->SegmentationNodeLabel->setVisible(visible);
  // The warning button sits in the selector row while that row is shown and moves to the segment
  // actions row when it is hidden, so that the warning does not vanish with it. The flag records
  // where the button is now, and a repeated call with the same value moves nothing.
  if (visible != d->SliceRotateWarningInSelectorRow)
  {
    d->SliceRotateWarningInSelectorRow = visible;
    if (visible)
    {
      d->SegmentActionsLayout->removeWidget(d->SliceRotateWarningButton);
      d->SegmentationNodeSelectorLayout->addWidget(d->SliceRotateWarningButton);
    }
    else
    {
      d->SegmentationNodeSelectorLayout->removeWidget(d->SliceRotateWarningButton);
      d->SegmentActionsLayout->addWidget(d->SliceRotateWarningButton);
    }
  }
}

bool qKSDLSegmentEditorWidget::sourceVolumeNodeSelectorVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->SourceVolumeNodeComboBox);
}

void qKSDLSegmentEditorWidget::setSourceVolumeNodeSelectorVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SourceVolumeNodeComboBox->setVisible(visible);
  d->SourceVolumeNodeLabel->setVisible(visible);
  // The button follows its row but also keeps to its own property, so showing the row again does
  // not bring back a button that was switched off.
  d->SpecifyGeometryButton->setVisible(visible && d->SpecifyGeometryButtonVisible);
}

bool qKSDLSegmentEditorWidget::maskingSectionVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  // Returns the stored wish and not what is on screen: the section stays hidden while no effect is
  // active, even if this is true.
  return d->MaskingSectionVisible;
}

void qKSDLSegmentEditorWidget::setMaskingSectionVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->MaskingSectionVisible = visible;
  if (d->ParameterSetNode)
  {
    this->updateEffectsSectionFromKSDL();
  }
  // Masking applies to what an effect does, so the section is shown just while an effect is
  // active.
  d->MaskingGroupBox->setVisible(visible && d->ActiveEffect);
}

bool qKSDLSegmentEditorWidget::specifyGeometryButtonVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SpecifyGeometryButtonVisible;
}

void qKSDLSegmentEditorWidget::setSpecifyGeometryButtonVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SpecifyGeometryButtonVisible = visible;
  d->SpecifyGeometryButton->setVisible(visible && isVisibleNow(d->SourceVolumeNodeComboBox));
}

bool qKSDLSegmentEditorWidget::show3DButtonVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->Show3DButton);
}

void qKSDLSegmentEditorWidget::setShow3DButtonVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->Show3DButton->setVisible(visible);
}

bool qKSDLSegmentEditorWidget::addRemoveSegmentButtonsVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->AddSegmentButton) && isVisibleNow(d->RemoveSegmentButton);
}

void qKSDLSegmentEditorWidget::setAddRemoveSegmentButtonsVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->AddSegmentButton->setVisible(visible);
  d->RemoveSegmentButton->setVisible(visible);
}

bool qKSDLSegmentEditorWidget::autoShowSourceVolumeNode() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->AutoShowSourceVolumeNode;
}

void qKSDLSegmentEditorWidget::setAutoShowSourceVolumeNode(bool autoShow)
{
  Q_D(qKSDLSegmentEditorWidget);
  // Stored for later: the source volume is not shown at once but when the volume, the layout or
  // the segmentation's views next change.
  d->AutoShowSourceVolumeNode = autoShow;
}

bool qKSDLSegmentEditorWidget::switchToSegmentationsButtonVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->SwitchToSegmentationsButton);
}

void qKSDLSegmentEditorWidget::setSwitchToSegmentationsButtonVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SwitchToSegmentationsButton->setVisible(visible);
}

bool qKSDLSegmentEditorWidget::undoEnabled() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return isVisibleNow(d->UndoRedoGroupBox);
}

void qKSDLSegmentEditorWidget::setUndoEnabled(bool enabled)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (enabled)
  {
    // Turning undo on starts with an empty history, so the user cannot step back to a state from
    // before that moment. Turning it off hides the buttons and leaves the stored states alone.
    d->SegmentEditorLogic->ClearUndoState();
  }
  d->UndoRedoGroupBox->setVisible(enabled);
}

int qKSDLSegmentEditorWidget::maximumNumberOfUndoStates() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SegmentEditorLogic->GetMaximumNumberOfUndoStates();
}

void qKSDLSegmentEditorWidget::setMaximumNumberOfUndoStates(int maxNumberOfUndoStates)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->SetMaximumNumberOfUndoStates(maxNumberOfUndoStates);
}

bool qKSDLSegmentEditorWidget::readOnly() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->ReadOnly;
}

void qKSDLSegmentEditorWidget::setReadOnly(bool aReadOnly)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->ReadOnly = aReadOnly;
  // An effect that is still active could go on changing segments, so it is turned off first. The
  // refresh below then disables the remove button and locks the table and the 3D button.
  if (aReadOnly && d->ParameterSetNode)
  {
    d->ParameterSetNode->SetActiveEffectName("");
  }
  this->updateWidgetFromKSDL();
}

QString qKSDLSegmentEditorWidget::defaultTerminologyEntrySettingsKey() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->DefaultTerminologyEntrySettingsKey;
}

void qKSDLSegmentEditorWidget::setDefaultTerminologyEntrySettingsKey(const QString& key)
{
  Q_D(qKSDLSegmentEditorWidget);
  // Just stores the key. The setting behind it is read when defaultTerminologyEntry() is next
  // called.
  d->DefaultTerminologyEntrySettingsKey = key;
}

bool qKSDLSegmentEditorWidget::jumpToSelectedSegmentEnabled() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->SegmentsTableView->jumpToSelectedSegmentEnabled();
}

void qKSDLSegmentEditorWidget::setJumpToSelectedSegmentEnabled(bool enable)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentsTableView->setJumpToSelectedSegmentEnabled(enable);
}

void qKSDLSegmentEditorWidget::jumpSlices()
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentsTableView->jumpSlices();
}

//-----------------------------------------------------------------------------
// Forwarders
void qKSDLSegmentEditorWidget::toggleSourceVolumeIntensityMaskEnabled()
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->ToggleSourceVolumeIntensityMask();
}

void qKSDLSegmentEditorWidget::undo()
{
  Q_D(qKSDLSegmentEditorWidget);
  // The buttons are not touched here: the logic reports a changed history by an event, and
  // onSegmentationHistoryChanged() updates them. redo() works the same way.
  d->SegmentEditorLogic->Undo();
}

void qKSDLSegmentEditorWidget::redo()
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->Redo();
}

void qKSDLSegmentEditorWidget::updateUndoRedoButtonsState()
{
  Q_D(qKSDLSegmentEditorWidget);
  // Read-only mode disables both buttons, whatever the history holds, because undo and redo change
  // segments too.
  d->UndoButton->setEnabled(!d->ReadOnly && d->SegmentEditorLogic->CanUndo());
  d->RedoButton->setEnabled(!d->ReadOnly && d->SegmentEditorLogic->CanRedo());
}

void qKSDLSegmentEditorWidget::onSegmentationHistoryChanged()
{
  this->updateUndoRedoButtonsState();
}

void qKSDLSegmentEditorWidget::saveStateForUndo()
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->SaveStateForUndo();
}

void qKSDLSegmentEditorWidget::updateVolume(void* volumePtr, bool& success)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->UpdateVolume(volumePtr, success);
}

// Answers the logic's PauseRenderEvent, with resumeRender() as its counterpart; without an
// application both do nothing.
void qKSDLSegmentEditorWidget::pauseRender()
{
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->pauseRender();
  }
}

void qKSDLSegmentEditorWidget::resumeRender()
{
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->resumeRender();
  }
}

void qKSDLSegmentEditorWidget::segmentationNodeSelectorAddAttribute(const QString& nodeType,
  const QString& attributeName, const QVariant& attributeValue)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentationNodeComboBox->addAttribute(nodeType, attributeName, attributeValue);
}

void qKSDLSegmentEditorWidget::segmentationNodeSelectorRemoveAttribute(const QString& nodeType,
  const QString& attributeName)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentationNodeComboBox->removeAttribute(nodeType, attributeName);
}

void qKSDLSegmentEditorWidget::sourceVolumeNodeSelectorAddAttribute(const QString& nodeType,
  const QString& attributeName, const QVariant& attributeValue)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SourceVolumeNodeComboBox->addAttribute(nodeType, attributeName, attributeValue);
}

void qKSDLSegmentEditorWidget::sourceVolumeNodeSelectorRemoveAttribute(const QString& nodeType,
  const QString& attributeName)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SourceVolumeNodeComboBox->removeAttribute(nodeType, attributeName);
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::updateSliceRotateWarningButtonVisibility()
{
  // Shows the button as soon as one slice view that can display the segmentation is not lined up
  // with its voxel axes, and hides it if there is no such view. It is also hidden when the
  // segmentation has no geometry to compare with.
  Q_D(qKSDLSegmentEditorWidget);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  vtkNew<vtkMatrix4x4> ijkToRas;
  if (!d->ParameterSetNode || !d->SegmentationNode || !d->SegmentationNode->GetSegmentation() || !layoutManager ||
      !d->SegmentEditorLogic->GetSegmentationIJKToRAS(ijkToRas))
  {
    d->SliceRotateWarningButton->hide();
    return;
  }
  // Holds the directions of the voxel axes in RAS: axes[0] is the direction in which the first
  // voxel index grows.
  double axes[3][3];
  for (int c = 0; c < 3; ++c)
  {
    vtkExtrasMathUtilities::GetOrientationMatrixColumn(ijkToRas, c, axes[c]);
  }
  for (const QString& name : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(name);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    if (!sliceNode || !d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceNode))
    {
      continue;
    }
    // Just the two in-plane directions of the slice are tested. With perpendicular axes, the slice
    // normal is lined up as soon as these two are.
    for (int column = 0; column < 2; ++column)
    {
      double direction[3];
      vtkExtrasMathUtilities::GetOrientationMatrixColumn(sliceNode->GetSliceToRAS(), column, direction);
      bool aligned = false;
      for (int axis = 0; axis < 3 && !aligned; ++axis)
      {
        const double angle = vtkMath::AngleBetweenVectors(direction, axes[axis]);
        // A direction may run along an axis either way, so an angle within 0.001 radian of 0 or of
        // pi is accepted. An angle of 3.1410 is above 3.14059 and passes; 1.5708, a right angle,
        // does not, and the next axis is tried.
        aligned = angle < 0.001 || angle > 3.1405926535897932;
      }
      if (!aligned)
      {
        d->SliceRotateWarningButton->show();
        return;
      }
    }
  }
  d->SliceRotateWarningButton->hide();
}

void qKSDLSegmentEditorWidget::rotateSliceViewsToSegmentation()
{
  Q_D(qKSDLSegmentEditorWidget);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  vtkNew<vtkMatrix4x4> ijkToRas;
  if (!d->SegmentEditorLogic->GetSegmentationIJKToRAS(ijkToRas) || !layoutManager)
  {
    d->SliceRotateWarningButton->hide();
    return;
  }
  for (const QString& name : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(name);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    if (sliceNode && d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceNode))
    {
      sliceNode->RotateToAxes(ijkToRas, -1);
    }
  }
  // The views are checked again instead of just hiding the button, so that it stays if a view is
  // still not lined up.
  this->updateSliceRotateWarningButtonVisibility();
}

void qKSDLSegmentEditorWidget::onLayoutChanged(int layoutIndex)
{
  Q_UNUSED(layoutIndex);
  Q_D(qKSDLSegmentEditorWidget);
  // While the views are not observed there are no observers to renew, and a change of layout is
  // ignored here.
  if (!d->ViewsObserved)
  {
    return;
  }
  // A new layout can bring other view widgets, so the observers are set up again before the
  // effects are told about the change.
  this->setupViewObservations();
  if (d->AutoShowSourceVolumeNode)
  {
    this->showSourceVolumeInSliceViewers(false, false);
  }
  d->notifyEffectsOfLayoutChange();
}

void qKSDLSegmentEditorWidget::onSegmentationDisplayModified()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ViewsObserved || !d->SegmentationNode)
  {
    return;
  }
  // The views are unchanged while every display node lists the same view
  // node IDs, in the same order, as when the views were last observed.
  const int displayNodeCount = d->SegmentationNode->GetNumberOfDisplayNodes();
  // ObservedViewNodeIDs maps a display node's ID to the view IDs seen at the last setup. A
  // different number of display nodes already counts as a change.
  bool unchanged = int(d->ObservedViewNodeIDs.size()) == displayNodeCount;
  for (int i = 0; unchanged && i < displayNodeCount; ++i)
  {
    vtkKSDLDisplayNode* display = d->SegmentationNode->GetNthDisplayNode(i);
    if (!display)
    {
      continue;
    }
    const auto observed = d->ObservedViewNodeIDs.find(display->GetID() ? display->GetID() : "");
    if (observed == d->ObservedViewNodeIDs.end())
    {
      unchanged = false;
      break;
    }
    const std::vector<std::string>& views = display->GetViewNodeIDs();
    // The sizes are compared first, so that the loop below does not read past the end of the
    // remembered list.
    unchanged = observed->second.size() == int(views.size());
    for (std::size_t v = 0; unchanged && v < views.size(); ++v)
    {
      unchanged = observed->second[int(v)] == QString::fromStdString(views[v]);
    }
  }
  if (unchanged)
  {
    // Changes such as a new color or opacity end here, so they do not cost a new setup of the view
    // observers.
    return;
  }
  this->setupViewObservations();
  if (d->AutoShowSourceVolumeNode)
  {
    this->showSourceVolumeInSliceViewers(false, false);
  }
  d->notifyEffectsOfLayoutChange();
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::showSourceVolumeInSliceViewers(bool forceShowInBackground, bool fitSlice)
{
  // Works on the slice views in which the segmentation can be displayed and leaves the others as
  // they are. Without a source volume or slice logics nothing happens.
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLVolumeNode* source = d->ParameterSetNode ? d->ParameterSetNode->GetSourceVolumeNode() : nullptr;
  vtkCollection* sliceLogics = d->sliceLogics();
  if (!source || !sliceLogics)
  {
    return;
  }
  const std::string sourceID = source->GetID() ? source->GetID() : "";
  for (int i = 0; i < sliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* sliceLogic = vtkKSDLSliceLogic::SafeDownCast(sliceLogics->GetItemAsObject(i));
    if (!sliceLogic)
    {
      continue;
    }
    vtkKSDLSliceNode* sliceNode = sliceLogic->GetSliceNode();
    vtkKSDLSliceCompositeNode* composite = sliceLogic->GetSliceCompositeNode();
    if (!composite || !d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceNode))
    {
      continue;
    }
    const std::string background = composite->GetBackgroundVolumeID() ? composite->GetBackgroundVolumeID() : "";
    const std::string foreground = composite->GetForegroundVolumeID() ? composite->GetForegroundVolumeID() : "";
    const bool shown = background == sourceID || foreground == sourceID;
    // A view that already has the volume in its background or foreground keeps its layers, unless
    // the caller forces the change. Otherwise the volume becomes the background, and the other two
    // layers are emptied so that they do not cover it.
    if (!shown || forceShowInBackground)
    {
      composite->SetBackgroundVolumeID(source->GetID());
      composite->SetForegroundVolumeID(nullptr);
      composite->SetLabelVolumeID(nullptr);
    }
    // Fitting does not depend on the test above: a view whose layers were kept is fitted too.
    if (fitSlice)
    {
      sliceLogic->FitSliceToBackground(1, -1);
    }
  }
}

void qKSDLSegmentEditorWidget::hideLabelLayer()
{
  // Empties the label layer of the views that can display the segmentation, so that a label volume
  // is not drawn together with the segments. Background and foreground stay as they are. Called
  // when the panel takes up another segmentation.
  Q_D(qKSDLSegmentEditorWidget);
  vtkCollection* sliceLogics = d->sliceLogics();
  if (!sliceLogics)
  {
    return;
  }
  for (int i = 0; i < sliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* sliceLogic = vtkKSDLSliceLogic::SafeDownCast(sliceLogics->GetItemAsObject(i));
    vtkKSDLSliceCompositeNode* composite = sliceLogic ? sliceLogic->GetSliceCompositeNode() : nullptr;
    if (composite && d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceLogic->GetSliceNode()))
    {
      composite->SetLabelVolumeID(nullptr);
    }
  }
}

qTarnelAbstractModuleWidget* qKSDLSegmentEditorWidget::switchToSegmentationsModule()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractModule* module =
    moduleManager ? qobject_cast<qTarnelAbstractModule*>(moduleManager->module("Segmentations")) : nullptr;
  if (!module)
  {
    qCritical() << Q_FUNC_INFO << ": Segmentations module not found";
    return nullptr;
  }
  qTarnelAbstractModuleRepresentation* representation = module->widgetRepresentation();
  // Triggering the action is what switches to the module. This happens even if its widget then
  // proves to be missing, in which case the caller gets null.
  if (QAction* action = module->action())
  {
    action->trigger();
  }
  qTarnelAbstractModuleWidget* widget = dynamic_cast<qTarnelAbstractModuleWidget*>(representation);
  if (!widget)
  {
    qCritical() << Q_FUNC_INFO << ": Segmentations module is not available";
  }
  return widget;
}

void qKSDLSegmentEditorWidget::onSwitchToSegmentations()
{
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLSegmentationNode* node = d->ParameterSetNode ? d->ParameterSetNode->GetSegmentationNode() : nullptr;
  if (!node)
  {
    return;
  }
  // The module is opened first; the node and the selected segment are passed to it afterwards by
  // openNodeModule().
  if (!switchToSegmentationsModule())
  {
    qCritical() << Q_FUNC_INFO << ": Segmentations module is not found";
    return;
  }
  // Without a selection an empty segment ID is passed, and the module still opens for the node.
  const QStringList selected = d->SegmentsTableView->selectedSegmentIDs();
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->openNodeModule(node, "SegmentID", selected.isEmpty() ? QString() : selected.first());
  }
}

void qKSDLSegmentEditorWidget::onImportExportActionClicked()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode || !d->ParameterSetNode->GetSegmentationNode())
  {
    return;
  }
  qTarnelAbstractModuleWidget* panel = switchToSegmentationsModule();
  if (!panel)
  {
    qCritical() << Q_FUNC_INFO << ": Segmentations module is not found";
    return;
  }
  // The section is found by its object name, so this string has to match the name used in that
  // module's panel. If it does not, the error is logged and the module just stays open.
  ctkCollapsibleButton* section = panel->findChild<ctkCollapsibleButton*>("CollapsibleButton_ImportExportSegment");
  if (!section)
  {
    qCritical() << Q_FUNC_INFO << ": CollapsibleButton_ImportExportSegment is not found in Segmentations module";
    return;
  }
  section->setCollapsed(false);
  // A QScrollArea keeps its widget inside a viewport, so it has to be looked for among the
  // ancestors; here it is expected three levels above the panel. The steps are checked for null,
  // and if something else is found there, the section is opened without scrolling to it.
  QWidget* third = panel->parentWidget() && panel->parentWidget()->parentWidget()
                     ? panel->parentWidget()->parentWidget()->parentWidget()
                     : nullptr;
  if (QScrollArea* scroll = qobject_cast<QScrollArea*>(third))
  {
    scroll->ensureWidgetVisible(section, 50, 50);
  }
}

void qKSDLSegmentEditorWidget::onExportToFilesActionClicked()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode || !d->ParameterSetNode->GetSegmentationNode())
  {
    return;
  }
  QDialog* dialog = new QDialog(this);
  dialog->setObjectName("SegmentationExportToFileWindow");
  dialog->setWindowTitle(tr("Export segments to files"));
  QVBoxLayout* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  qKSDLSegmentationFileExportWidget* exporter = new qKSDLSegmentationFileExportWidget(dialog);
  exporter->setKSDLScene(this->ksdlScene());
  exporter->setSegmentationNode(d->SegmentationNode.GetPointer());
  exporter->setSettingsKey("ExportSegmentsToFiles");
  layout->addWidget(exporter);
  // The dialog closes itself as accepted when the exporter reports that it is done.
  QObject::connect(exporter, SIGNAL(exportToFilesDone()), dialog, SLOT(accept()));
  dialog->exec();
  // The dialog is a child of this panel, so without this call a closed dialog would stay in memory
  // until the panel is destroyed, one more for each export.
  dialog->deleteLater();
}

void qKSDLSegmentEditorWidget::onExportToColorTableActionClicked()
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->ExportSegmentationToColorTableNode();
}

void qKSDLSegmentEditorWidget::onCreateSurfaceToggled(bool on)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->ToggleSegmentationSurfaceRepresentation(on);
}

void qKSDLSegmentEditorWidget::showSegmentationGeometryDialog()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->SegmentationNode || !d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentation or parameter set node";
    return;
  }
  qKSDLSegmentationGeometryDialog* dialog = new qKSDLSegmentationGeometryDialog(d->SegmentationNode, this);
  dialog->setEditEnabled(true);
  dialog->setResampleLabelmaps(true);
  const bool accepted = dialog->exec();
  dialog->deleteLater();
  // Once a geometry has been accepted, the logic is asked for a blank source volume where one is
  // needed. After a cancelled dialog this step is left out.
  if (accepted)
  {
    d->SegmentEditorLogic->CreateAndSetBlankSourceVolumeIfNeeded();
  }
}

QString qKSDLSegmentEditorWidget::defaultTerminologyEntry()
{
  Q_D(qKSDLSegmentEditorWidget);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  // A stored setting takes precedence over the logic's current default. It is copied into the
  // logic and then read back, so calling this getter can change the logic's default. Without a key
  // or a stored value the logic's own entry is returned.
  if (!d->DefaultTerminologyEntrySettingsKey.isEmpty() && settings &&
      settings->contains(d->DefaultTerminologyEntrySettingsKey))
  {
    d->SegmentEditorLogic->SetDefaultTerminologyEntry(
      settings->value(d->DefaultTerminologyEntrySettingsKey).toString().toUtf8().constData());
  }
  return QString::fromUtf8(d->SegmentEditorLogic->GetDefaultTerminologyEntry().c_str());
}

void qKSDLSegmentEditorWidget::setDefaultTerminologyEntry(const QString& terminologyEntry)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->SegmentEditorLogic->SetDefaultTerminologyEntry(terminologyEntry.toUtf8().constData());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // With a settings key the entry is also written to the user settings, where
  // defaultTerminologyEntry() finds it in a later session. Without a key it goes just to the
  // logic.
  if (!d->DefaultTerminologyEntrySettingsKey.isEmpty() && app && app->userSettings())
  {
    app->userSettings()->setValue(d->DefaultTerminologyEntrySettingsKey, terminologyEntry);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::installKeyboardShortcuts(QWidget* parent)
{
  Q_D(qKSDLSegmentEditorWidget);
  // The old shortcuts go first: if two shortcuts in one window hold the same keys, Qt treats the
  // key press as ambiguous and does not emit activated().
  this->uninstallKeyboardShortcuts();
  // Without a given parent the main window is used, and without that the panel itself. The
  // shortcuts have window context, so they work while the window of their parent is active.
  if (!parent)
  {
    qTarnelApplication* app = qTarnelApplication::application();
    parent = app ? app->mainWindow() : nullptr;
  }
  if (!parent)
  {
    parent = this;
  }
  // The slots take no arguments, so a value such as an effect index travels as a dynamic property
  // of the shortcut, and the slot reads it back from sender().
  auto add = [&](const QKeySequence& keys, const char* slot, const char* property = nullptr, int value = 0) {
    QShortcut* shortcut = new QShortcut(keys, parent);
    shortcut->setContext(Qt::WindowShortcut);
    if (property)
    {
      shortcut->setProperty(property, value);
    }
    QObject::connect(shortcut, SIGNAL(activated()), this, slot);
    d->KeyboardShortcuts << shortcut;
  };
  // The remainder puts the tenth effect on key 0: i = 1 gives key 1 with index 1, and i = 10 gives
  // key 0 with index 10. The loop after this one adds Shift and ten, so Shift+1 stands for index
  // 11 and Shift+0 for index 20.
  for (int i = 1; i <= 10; ++i)
  {
    add(QKeySequence::fromString(QString::number(i % 10), QKeySequence::NativeText), SLOT(onSelectEffectShortcut()),
      "effectIndex", i);
  }
  for (int i = 1; i <= 10; ++i)
  {
    add(QKeySequence::fromString("Shift+" + QString::number(i % 10), QKeySequence::NativeText),
      SLOT(onSelectEffectShortcut()), "effectIndex", 10 + i);
  }
  add(QKeySequence(Qt::Key_Escape), SLOT(onSelectEffectShortcut()), "effectIndex", 0);
  // A negative index does not stand for a position: onSelectEffectShortcut() answers it with the
  // effect that was active last.
  add(QKeySequence(Qt::Key_Space), SLOT(onSelectEffectShortcut()), "effectIndex", -1);
  add(QKeySequence(Qt::Key_Z), SLOT(undo()));
  add(QKeySequence(QKeySequence::Undo), SLOT(undo()));
  add(QKeySequence(Qt::Key_Y), SLOT(redo()));
  add(QKeySequence(QKeySequence::Redo), SLOT(redo()));
  // Pairs of a key and the row offset handed to selectSegmentAtOffset(): Q goes one row back and W
  // one row forward.
  const int segmentKeys[][2] = { { Qt::Key_Q, -1 }, { Qt::Key_W, 1 }, { Qt::Key_Slash, -1 }, { Qt::Key_Asterisk, 1 },
    { Qt::Key_Comma, -1 }, { Qt::Key_Period, 1 }, { Qt::Key_Greater, -1 }, { Qt::Key_Less, 1 } };
  for (const auto& key : segmentKeys)
  {
    add(QKeySequence(key[0]), SLOT(onSelectSegmentShortcut()), "segmentIndexOffset", key[1]);
  }
  add(QKeySequence(Qt::Key_I), SLOT(toggleSourceVolumeIntensityMaskEnabled()));
}

void qKSDLSegmentEditorWidget::uninstallKeyboardShortcuts()
{
  Q_D(qKSDLSegmentEditorWidget);
  for (QShortcut* shortcut : d->KeyboardShortcuts)
  {
    QObject::disconnect(shortcut, SIGNAL(activated()), nullptr, nullptr);
    shortcut->setParent(nullptr);
    delete shortcut;
  }
  // Emptied after the deletes, so that a second call, for example from the destructor, does not
  // touch the deleted shortcuts.
  d->KeyboardShortcuts.clear();
}

void qKSDLSegmentEditorWidget::onSelectEffectShortcut()
{
  Q_D(qKSDLSegmentEditorWidget);
  QShortcut* shortcut = qobject_cast<QShortcut*>(this->sender());
  // sender() is null when the slot is called directly, and in read-only mode no effect may be
  // activated.
  if (!shortcut || d->ReadOnly)
  {
    return;
  }
  const int index = shortcut->property("effectIndex").toInt();
  if (index < 0)
  {
    this->setActiveEffect(d->LastActiveEffect);
    return;
  }
  qTarnelSegmentEditorAbstractEffect* effect = this->effectByIndex(index);
  // The key of the effect that is already active passes null instead, so pressing it a second time
  // turns the effect off.
  this->setActiveEffect(effect == d->ActiveEffect ? nullptr : effect);
}

void qKSDLSegmentEditorWidget::onSelectSegmentShortcut()
{
  QShortcut* shortcut = qobject_cast<QShortcut*>(this->sender());
  if (shortcut)
  {
    this->selectSegmentAtOffset(shortcut->property("segmentIndexOffset").toInt());
  }
}

void qKSDLSegmentEditorWidget::selectPreviousSegment()
{
  this->selectSegmentAtOffset(-1);
}

void qKSDLSegmentEditorWidget::selectNextSegment()
{
  this->selectSegmentAtOffset(1);
}

void qKSDLSegmentEditorWidget::selectSegmentAtOffset(int offset)
{
  // Walks through the table rows from the selected one and stops at the first segment that is
  // visible, so hidden segments are passed over. It counts rows and not segment positions, so the
  // order is the one the user sees in the table.
  Q_D(qKSDLSegmentEditorWidget);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(this->segmentationNode());
  vtkKSDLSegmentationDisplayNode* display =
    node ? vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr;
  // Segment visibility is kept in the display node, so without one there is nothing to choose
  // from.
  if (!display)
  {
    return;
  }
  std::vector<std::string> visible;
  display->GetVisibleSegmentIDs(visible);
  QString result = this->currentSegmentID();
  QTableView* table = d->SegmentsTableView->tableWidget();
  const QModelIndexList selected = table->selectionModel()->selectedRows(0);
  if (selected.isEmpty())
  {
    return;
  }
  int row = selected.first().row();
  const int count = table->model()->rowCount();
  // The loop takes at most as many steps as there are rows, so it ends even if no row holds a
  // visible segment. The result is then still the current segment.
  for (int step = 0; step < count; ++step)
  {
    // The remainder makes a step forward wrap round: in a table of 5 rows, row 4 with offset 1
    // gives 5 % 5 = 0, the first row.
    row = (row + offset) % count;
    if (row <= 0)
    {
      row = 0;
    }
    const std::string id = d->SegmentsTableView->segmentIDForRow(row).toStdString();
    if (std::find(visible.begin(), visible.end(), id) != visible.end())
    {
      result = QString::fromStdString(id);
      break;
    }
  }
  if (d->ParameterSetNode)
  {
    // The choice is written to the node and not to the table; the refresh that follows the node's
    // event selects the row.
    d->ParameterSetNode->SetSelectedSegmentID(result.toUtf8().constData());
  }
}
