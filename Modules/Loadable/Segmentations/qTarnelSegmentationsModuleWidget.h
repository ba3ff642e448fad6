#ifndef qTarnelSegmentationsModuleWidget_h
#define qTarnelSegmentationsModuleWidget_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QItemSelection>
#include <QScopedPointer>

class qTarnelSegmentationsModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSegmentationDisplayNode;
class vtkKSDLSegmentationNode;
class vtkSegmentation;

/// \brief Panel of the Segmentations module.
///
/// The user picks a segmentation in a tree of segmentations and folders,
/// sees its segments, adds and removes segments, jumps to the segment
/// editor with the segmentation and its selected segment, edits its display
/// and representations, copies or moves segments to another segmentation,
/// exports segments into a labelmap volume or models and imports them back,
/// exports them to files and inspects or collapses the binary labelmap
/// layers.
///
/// The *selected* segmentation is the current node of the tree (add,
/// remove, edit, copy/move, import and export act on it); the *shown*
/// segmentation is the one the panel observes and its displays follow. They
/// differ until the panel is first entered.
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSegmentationsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSegmentationsModuleWidget() override;

  /// Observes the scene's import, restore, batch-process and close ends,
  /// selects the first segmentation of the tree when none is selected, shows
  /// the selected one and refills the terminology contexts.
  void enter() override;
  /// Drops every scene and node observation; the shown segmentation stays.
  void exit() override;
  /// Selects a segmentation node; with the role "SegmentID" and a segment
  /// identifier as context, also exactly that segment. False for anything
  /// but a segmentation node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

  /// The display node of the selected segmentation (null when it has no
  /// segmentation display node, unless \a create makes the default ones).
  Q_INVOKABLE vtkKSDLSegmentationDisplayNode* segmentationDisplayNode(bool create = false);

public Q_SLOTS:
  void updateWidgetFromKSDL();
  /// Makes \a segmentationNode the selected segmentation (null: no change).
  void selectSegmentationNode(vtkKSDLSegmentationNode* segmentationNode);

protected Q_SLOTS:
  void onSegmentationNodeChanged(vtkKSDLNode* node);
  void setOtherSegmentationOrRepresentationNode(vtkKSDLNode* node);
  void updateCopyMoveButtonStates();
  void onSegmentSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onSegmentationNodeReferenceChanged();
  void onAddSegment();
  void onEditSegmentation();
  void onRemoveSelectedSegments();
  void updateLayerWidgets();
  void collapseLabelmapLayers();

  void updateImportExportWidgets();
  void onImportExportApply();
  void onImportExportClearSelection();
  void updateExportColorWidgets();
  void onExportColorTableChanged();

  void onMoveFromCurrentSegmentation();
  void onCopyFromCurrentSegmentation();
  void onCopyToCurrentSegmentation();
  void onMoveToCurrentSegmentation();

  void onKSDLSceneEndImportEvent();
  void onKSDLSceneEndRestoreEvent();
  void onKSDLSceneEndBatchProcessEvent();
  void onKSDLSceneEndCloseEvent();

protected:
  void setup() override;
  void init();
  /// The panel's own part of enter().
  void onEnter();

  /// Exports the selected segmentation's segments (all or the visible ones)
  /// into the chosen or a new labelmap volume, or into models under the
  /// chosen or a new folder. True on success or when there was nothing to do.
  bool exportFromCurrentSegmentation();
  /// Imports the chosen labelmap volume, model or folder of models into the
  /// selected segmentation. True on success or when nothing was chosen.
  bool importToCurrentSegmentation();

  /// Copies (or moves) the segments selected on one side of the copy/move
  /// section to the other; stops at the first segment that fails.
  bool copySegmentsBetweenSegmentations(bool copyFromCurrent, bool removeFromSource);
  /// Copies (or moves) one segment; when the target keeps another source
  /// representation, offers to convert the target and tries again.
  bool copySegmentBetweenSegmentations(vtkSegmentation* fromSegmentation, vtkSegmentation* toSegmentation,
    QString segmentId, bool removeFromSource);

  QScopedPointer<qTarnelSegmentationsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsModuleWidget);
  Q_DISABLE_COPY(qTarnelSegmentationsModuleWidget);
};

#endif
