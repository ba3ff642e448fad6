#ifndef qKSDLSliceControllerWidget_p_h
#define qKSDLSliceControllerWidget_p_h

#include "qKSDLSliceControllerWidget.h"
#include "qKSDLSliceOffsetRange.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLSliceControllerWidget.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QSize>
#include <QStringList>

class QActionGroup;
class QComboBox;
class QDoubleSpinBox;
class QMenu;
class QSpinBox;
class ctkDoubleSpinBox;
class ctkDynamicSpacer;
class ctkSignalMapper;
class vtkAlgorithmOutput;
class vtkKSDLApplicationLogic;
class vtkKSDLSegmentationDisplayNode;
class vtkKSDLSegmentationNode;
class vtkKSDLSelectionNode;
class vtkKSDLSliceDisplayNode;
class vtkObject;

class QKSDLWIDGETS_EXPORT qKSDLSliceControllerWidgetPrivate : public qKSDLViewControllerBarPrivate,
                                                              public Ui_qKSDLSliceControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLSliceControllerWidgetPrivate(qKSDLSliceControllerWidget& object);
  ~qKSDLSliceControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;
  void buildPopupUi() override;
  void setColor(QColor color) override;

  /// Fills \a box with the node's orientation presets (and "Reformat" when
  /// that is the current orientation), selecting the current one; the box
  /// sends no signal.
  static void updateSliceOrientationSelector(vtkKSDLSliceNode* sliceNode, QComboBox* box);

  /// Scene nodes of \a className after saving the scene state for undo;
  /// null without scene (the caller owns the collection).
  vtkCollection* saveNodesForUndo(const QString& className);
  /// After an undo snapshot, \a setter with \a value on this view's slice
  /// node, or on every slice node of the scene when linked.
  template <typename NodeClass>
  void setOnOwnOrLinkedSliceNodes(void (NodeClass::*setter)(int), int value);
  /// The scene's singleton selection node becomes the observed one.
  void setAndObserveSelectionNode();
  /// Display coefficient of the scene's length unit (1 without one).
  double lengthDisplayCoefficient() const;
  /// Range, step and value of the offset slider from the slice logic.
  void updateSliceOffsetRange();
  void setSelectorsBlocked(bool blocked);
  void enableLayerWidgets();
  /// The application logic of the slice-view managers (may be null).
  static vtkKSDLApplicationLogic* applicationLogic();

  vtkWeakPointer<vtkKSDLSliceCompositeNode> KSDLSliceCompositeNode;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  vtkSmartPointer<vtkKSDLSliceLogic> SliceLogic;
  vtkWeakPointer<vtkCollection> SliceLogics; // the view factory's, not held
  vtkWeakPointer<vtkAlgorithmOutput> ImageDataConnection;
  QButtonGroup* ControllerButtonGroup = nullptr;

  QToolButton* FitToWindowToolButton = nullptr;
  QAction* actionFit_to_window = nullptr;
  qKSDLSliderWidget* SliceOffsetSlider = nullptr;
  ctkDynamicSpacer* BarSpacer = nullptr;
  double SliceOffsetResolution = 1.0;
  qKSDLSliceOffsetRange SliceOffsetRange;
  double LastLabelMapOpacity = 1.0;
  double LastForegroundOpacity = 1.0;
  double LastBackgroundValue = 1.0;
  QSize ViewSize = QSize(-1, -1);
  bool ShowSliceOffsetSlider = true;

  // Layer rows and first-row menus
  QMenu* LinkedMenu = nullptr;
  QMenu* CompositingMenu = nullptr;
  QMenu* LabelMapMenu = nullptr;
  QMenu* SegmentationMenu = nullptr;
  QMenu* SliceModelMenu = nullptr;
  QMenu* ReformatMenu = nullptr;
  QMenu* SliceSpacingMenu = nullptr;
  QMenu* OrientationMarkerMenu = nullptr;
  QMenu* RulerMenu = nullptr;
  QMenu* SlabReconstructionMenu = nullptr;
  QMenu* SlabThicknessMenu = nullptr;
  ctkDoubleSpinBox* SliceSpacingSpinBox = nullptr;
  ctkDoubleSpinBox* SliceFOVSpinBox = nullptr;
  ctkDoubleSpinBox* SlabReconstructionThicknessSpinBox = nullptr;
  QDoubleSpinBox* SliceModelFOVXSpinBox = nullptr;
  QDoubleSpinBox* SliceModelFOVYSpinBox = nullptr;
  QSpinBox* SliceModelDimensionXSpinBox = nullptr;
  QSpinBox* SliceModelDimensionYSpinBox = nullptr;
  QDoubleSpinBox* SliceModelOriginXSpinBox = nullptr;
  QDoubleSpinBox* SliceModelOriginYSpinBox = nullptr;
  QActionGroup* SlabReconstructionTypesGroup = nullptr;
  ctkSignalMapper* OrientationMarkerTypesMapper = nullptr;
  ctkSignalMapper* OrientationMarkerSizesMapper = nullptr;
  ctkSignalMapper* RulerTypesMapper = nullptr;
  ctkSignalMapper* RulerColorMapper = nullptr;
  ctkSignalMapper* SlabReconstructionTypesMapper = nullptr;

  /// The segmentation node whose display events the row follows.
  vtkWeakPointer<vtkKSDLSegmentationNode> ObservedSegmentationNode;

protected:
  void setupLinkedOptionsMenu();
  void setupCompositingMenu();
  void setupLayerRows();
  void setupSegmentationRow();
  void setupSliceModelMenu();
  void setupReformatMenu();
  void setupSliceSpacingMenu();
  void setupOrientationMarkerMenu();
  void setupRulerMenu();
  void setupSlabReconstructionMenu();
  /// Every action of \a mapper's group is mapped to its value; the group's
  /// triggered(QAction*) goes through the mapper to \a slot.
  ctkSignalMapper* mapActions(QActionGroup* group, const QList<QPair<QAction*, int>>& values, const char* slot);
  /// Checks the action \a mapper maps \a value to (nothing when none).
  static void checkMappedAction(ctkSignalMapper* mapper, int value);
  /// The segmentation display node of \a node when it is a segmentation node.
  static vtkKSDLSegmentationDisplayNode* segmentationDisplayNode(vtkKSDLNode* node);

public Q_SLOTS:
  void onSliceLogicModifiedEvent();
  void updateWidgetFromKSDLSliceNode();
  void updateWidgetFromKSDLSliceCompositeNode();
  void updateFromKSDLScene();
  void updateWidgetFromUnitNode();
  void updateSliceOffsetSliderVisibility();
  void onMoreButtonToggled(bool expanded);

  void onForegroundLayerNodeSelected(vtkKSDLNode* node);
  void onBackgroundLayerNodeSelected(vtkKSDLNode* node);
  void onLabelMapNodeSelected(vtkKSDLNode* node);
  void updateFromForegroundVolumeNode(vtkObject* node);
  void updateFromBackgroundVolumeNode(vtkObject* node);
  void updateFromForegroundDisplayNode(vtkObject* node);
  void updateFromBackgroundDisplayNode(vtkObject* node);

  void onSegmentationNodeSelected(vtkKSDLNode* node);
  void onSegmentationNodeDisplayModifiedEvent(vtkObject* node);
  void onSegmentVisibilitySelectionChanged(QStringList selectedSegmentIDs);
  void updateSegmentationOutlineFillButton();
  vtkKSDLSegmentationDisplayNode* currentSegmentationDisplayNode();

private:
  vtkWeakPointer<vtkObject> ForegroundDisplayNode;
  vtkWeakPointer<vtkObject> BackgroundDisplayNode;
};

#endif
