#ifndef qTarnelMarkupsModuleWidget_h
#define qTarnelMarkupsModuleWidget_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>
#include <QStringList>

#include <functional>

class QMenu;
class QPoint;
class QTableWidgetItem;
class qKSDLMarkupsToolBar;
class qTarnelMarkupsModuleWidgetPrivate;
class vtkKSDLMarkupsNode;
class vtkKSDLNode;
class vtkObject;
class vtkTarnelMarkupsLogic;

/// \brief The panel of the Markups module: create buttons for every markups
/// type, the tree of markups nodes, and for the current node its display
/// properties, its control points (table, per-point and list commands,
/// clipboard), its measurements, export to and import from tables, and the
/// options of its type. The current node follows the tree, the markups tool
/// bar, the selection node's active place node and the scene.
class QTARNELMARKUPSMODULE_EXPORT qTarnelMarkupsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  qTarnelMarkupsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelMarkupsModuleWidget() override;

  void enter() override;
  void exit() override;
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  double nodeEditable(vtkKSDLNode* node) override;

  /// Columns of the create button grid (the module sets 4).
  void setCreateMarkupsButtonsColumns(unsigned int columns);
  /// The markups tool bar the panel follows and drives (the module gives
  /// its own when it makes the panel).
  void setMarkupsToolBar(qKSDLMarkupsToolBar* toolBar);
  /// The panel logic when it is the markups logic.
  vtkTarnelMarkupsLogic* markupsLogic();
  /// The node current in the tree, when it is a markups node.
  Q_INVOKABLE vtkKSDLMarkupsNode* ksdlMarkupsNode();

  /// The answer of a confirmation question (title, text, settings key of the
  /// remembered answer, text of the accept button): true to go on. Tests
  /// answer it; the default asks with a message box.
  typedef std::function<bool(const QString& title, const QString& text, const QString& settingsKey,
    const QString& acceptText)>
    ConfirmationQuestion;
  static void setConfirmationQuestion(ConfirmationQuestion question);

public Q_SLOTS:
  /// Names of the other nodes of \a thisMarkup's class (empty for fewer than two).
  QStringList getOtherMarkupNames(vtkKSDLNode* thisMarkup);
  /// Whether the slice views show how the other slice planes intersect them.
  bool sliceIntersectionsVisible();
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode);
  void updateWidgetFromKSDL();
  void updateToolBar(vtkKSDLMarkupsNode* markupsNode);
  void enableMarkupTableButtons(bool enable);

  // Create buttons, option widgets, display defaults, view switches.
  void onCreateMarkupsPushButtons();
  void onUpdateMarkupsOptionsWidgets();
  void onCreateMarkupByClass(const QString& className);
  void onNewMarkupWithCurrentDisplayPropertiesTriggered();
  void onSliceIntersectionsVisibilityToggled(bool visible);
  void updateMaximumScaleFromVolumes();
  void onHideCoordinateColumnsToggled(int index);
  void onTransformedCoordinatesToggled(bool checked);
  void onResetToDefaultDisplayPropertiesPushButtonClicked();
  void onSaveToDefaultDisplayPropertiesPushButtonClicked();

  // The control point table.
  void updateRows();
  void updateRow(int controlPointIndex);
  void onActiveMarkupTableCellChanged(int row, int column);
  void onActiveMarkupTableCellClicked(QTableWidgetItem* item);
  void onActiveMarkupTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

  // Commands on the highlighted points.
  void onRightClickActiveMarkupTableWidget(QPoint pos);
  void addSelectedCoordinatesToMenu(QMenu* menu);
  void onJumpSlicesActionTriggered();
  void onRefocusCamerasActionTriggered();
  void cutSelectedToClipboard();
  void copySelectedToClipboard();
  void pasteSelectedFromClipboard();
  void onAddControlPointPushButtonClicked();
  void onMoveControlPointUpPushButtonClicked();
  void onMoveControlPointDownPushButtonClicked();
  void onDeleteControlPointPushButtonClicked(bool confirm = true);
  void onDeleteAllControlPointsInListPushButtonClicked();
  void onResetControlPointPushButtonClicked();
  void onMissingControlPointPushButtonClicked();
  void onRestoreControlPointPushButtonClicked();
  void onUnsetControlPointPushButtonClicked();

  // Commands on the whole list.
  void onVisibilityOnAllControlPointsInListPushButtonClicked();
  void onVisibilityOffAllControlPointsInListPushButtonClicked();
  void onVisibilityAllControlPointsInListToggled();
  void onLockAllControlPointsInListPushButtonClicked();
  void onUnlockAllControlPointsInListPushButtonClicked();
  void onLockAllControlPointsInListToggled();
  void onSelectAllControlPointsInListPushButtonClicked();
  void onDeselectAllControlPointsInListPushButtonClicked();
  void onSelectedAllControlPointsInListToggled();
  void onListVisibleInvisiblePushButtonClicked();
  void onListLockedUnlockedPushButtonClicked();
  void onFixedNumberOfControlPointsPushButtonClicked();
  void onNameFormatLineEditTextEdited(const QString& text);
  void onResetNameFormatToDefaultPushButtonClicked();
  void onRenameAllWithCurrentNameFormatPushButtonClicked();

  // Following the tree, the tool bar, the selection node and the scene.
  void onActiveMarkupItemChanged(vtkIdType);
  void onActiveMarkupKSDLNodeChanged(vtkKSDLNode* markupsNode);
  void onActiveMarkupKSDLNodeAdded(vtkKSDLNode* markupsNode);
  void onSelectionNodeActivePlaceNodeIDChanged();
  void onNodeAddedEvent(vtkObject* scene, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* scene, vtkObject* node);
  void onKSDLSceneEndImportEvent();
  void onKSDLSceneEndRestoreEvent();
  void onKSDLSceneEndBatchProcessEvent();
  void onKSDLSceneEndCloseEvent();
  void onActiveMarkupsNodeModifiedEvent();
  void onActiveMarkupsNodePointModifiedEvent(vtkObject* caller, void* callData);
  void onActiveMarkupsNodePointAddedEvent();
  void onActiveMarkupsNodePointRemovedEvent(vtkObject* caller, void* callData);
  void onActiveMarkupsNodeDisplayModifiedEvent();
  void onActiveMarkupsNodeTransformModifiedEvent();
  void onPKeyActivated();
  void onColorLegendCollapsibleGroupBoxToggled(bool toggled);

  // Measurements.
  void observeMeasurementsInCurrentMarkupsNode();
  void unobserveMeasurementsInCurrentMarkupsNode();
  void updateMeasurementsDescriptionLabel();
  void populateMeasurementSettingsTable();
  void onMeasurementsCollectionModified();
  void onMeasurementModified(vtkObject* caller);
  void onMeasurementEnabledCheckboxToggled(bool on);

  // Export to and import from tables.
  void updateImportExportWidgets();
  void onImportExportApply();

  // Older names.
  void onVisibilityOnAllMarkupsInListPushButtonClicked();
  void onVisibilityOffAllMarkupsInListPushButtonClicked();
  void onVisibilityAllMarkupsInListToggled();
  void onLockAllMarkupsInListPushButtonClicked();
  void onUnlockAllMarkupsInListPushButtonClicked();
  void onLockAllMarkupsInListToggled();
  void onSelectAllMarkupsInListPushButtonClicked();
  void onDeselectAllMarkupsInListPushButtonClicked();
  void onSelectedAllMarkupsInListToggled();
  void onAddMarkupPushButtonClicked();
  void onMoveMarkupUpPushButtonClicked();
  void onMoveMarkupDownPushButtonClicked();
  void onRestoreMarkupPushButtonClicked();
  void onResetMarkupPushButtonClicked();
  void onUnsetMarkupPushButtonClicked();
  void onMissingMarkupPushButtonClicked();
  void onDeleteMarkupPushButtonClicked(bool confirm = true);
  void onDeleteAllMarkupsInListPushButtonClicked();

protected:
  void setup() override;

  QScopedPointer<qTarnelMarkupsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMarkupsModuleWidget);
  Q_DISABLE_COPY(qTarnelMarkupsModuleWidget);
};

#endif
