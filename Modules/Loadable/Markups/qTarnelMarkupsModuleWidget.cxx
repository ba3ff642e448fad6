/*
 * Runs the panel in which markups are created, chosen, edited, measured and exchanged with tables.
 * One current node, d->MarkupsNode, is shared by nearly all slots; setKSDLMarkupsNode() is where
 * it changes, moving the VTK observations and refilling the widgets. User choices go to the
 * selection node and the tool bar first, and events from the node, the selection node and the
 * scene lead back to updateWidgetFromKSDL(). enter() builds the observations and exit() drops
 * them, so the panel follows the scene only while it is shown. Widgets are filled with signals
 * blocked or before they are connected, so that showing a value does not write it back.
 */
#include "qTarnelMarkupsModuleWidget.h"
#include "qTarnelMarkupsModuleWidget_p.h"
#include "ui_qTarnelMarkupsModule.h"

#include "qTarnelMarkupsDisplaySettings.h"

#include <qKSDLMarkupsAbstractOptionsWidget.h>
#include <qKSDLMarkupsDisplayNodeWidget.h>
#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <qKSDLMarkupsToolBar.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>
#include <qKSDLSortFilterSubjectHierarchyProxyModel.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>

#include <vtkTarnelColorLogic.h>
#include <vtkTarnelMarkupsLogic.h>

#include <qKSDLCollapsibleButton.h>
#include <qKSDLNodeComboBox.h>

#include <ctkCheckBox.h>
#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkDynamicSpacer.h>
#include <ctkExpandableWidget.h>
#include <ctkMenuButton.h>
#include <ctkMessageBox.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMeasurement.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalMapper>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>

//-----------------------------------------------------------------------------
qTarnelMarkupsModuleWidgetPrivate::qTarnelMarkupsModuleWidgetPrivate(qTarnelMarkupsModuleWidget& object)
  : q_ptr(&object)
{
  // The labels are in column order: setupControlPointTable() uses the list as the header row, so
  // it has to agree with the column constants and with the nine widths given there.
  typedef qTarnelMarkupsModuleWidget W;
  this->columnLabels << W::tr("Selected") << W::tr("Locked") << W::tr("Visible") << W::tr("Name")
                     << W::tr("Description") << W::tr("R") << W::tr("A") << W::tr("S") << W::tr("Position");
  this->LockIcon = QPixmap(":/Icons/Small/TarnelLock.png");
  this->UnlockIcon = QPixmap(":/Icons/Small/TarnelUnlock.png");
  this->VisibleIcon = QPixmap(":/Icons/Small/TarnelVisible.png");
  this->InvisibleIcon = QPixmap(":/Icons/Small/TarnelInvisible.png");
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* qTarnelMarkupsModuleWidgetPrivate::markupsDisplayNode()
{
  // Null when there is no current node, when it has no display node yet, or when the display node
  // is of another type; callers check for it.
  return this->MarkupsNode ? vtkKSDLMarkupsDisplayNode::SafeDownCast(this->MarkupsNode->GetDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLInteractionNode* qTarnelMarkupsModuleWidgetPrivate::interactionNode()
{
  // Looked up afresh at each call instead of being kept, so a change of scene cannot leave an
  // outdated pointer behind.
  Q_Q(qTarnelMarkupsModuleWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  return scene ? vtkKSDLInteractionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLInteractionNodeSingleton")) : nullptr;
}

//-----------------------------------------------------------------------------
QList<int> qTarnelMarkupsModuleWidgetPrivate::highlightedRows() const
{
  // selectedRows(0) returns one index per row that is selected over its full width; a row with
  // just some cells selected is left out. The set yields the row numbers in ascending order and
  // without duplicates.
  std::set<int> rows;
  for (const QModelIndex& index : this->activeMarkupTableWidget->selectionModel()->selectedRows(0))
  {
    rows.insert(index.row());
  }
  return QList<int>(rows.begin(), rows.end());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::forEachHighlightedRow(
  const std::function<void(vtkKSDLMarkupsNode*, int)>& action)
{
  // Calls the action for the highlighted control points, from the last row to the first. The row
  // numbers are collected beforehand, so an action that alters the table or its selection does not
  // disturb the loop.
  vtkKSDLMarkupsNode* node = this->MarkupsNode;
  if (!node || this->activeMarkupTableWidget->selectedItems().isEmpty())
  {
    return;
  }
  QList<int> rows = this->highlightedRows();
  // Going downwards keeps the remaining numbers valid when the action deletes points. With rows 1
  // and 3, deleting 3 first leaves point 1 in place; deleting 1 first would move point 3 to index
  // 2.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows)
  {
    action(node, row);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setupUi(qTarnelMarkupsModuleWidget* widget)
{
  // Creates the child widgets and then connects them, section by section. Initial states are set
  // before the matching signals are connected, so building the panel does not run the slots.
  Q_Q(qTarnelMarkupsModuleWidget);
  // Creates the child widgets that everything below refers to, so it comes first.
  this->Ui_qTarnelMarkupsModule::setupUi(widget);
  vtkTarnelMarkupsLogic* logic = q->markupsLogic();

  // The tree shows the registered markups types.
  QStringList nodeTypes;
  // The types come from the logic rather than from a fixed list, so types other modules have
  // registered by now are shown too. Without a logic the list stays empty.
  if (logic)
  {
    for (const std::string& type : logic->GetRegisteredMarkupsTypes())
    {
      // A type for which the logic gives no node is left out of the filter.
      if (vtkKSDLMarkupsNode* prototype = logic->GetNodeByMarkupsType(type.c_str()))
      {
        nodeTypes << prototype->GetClassName();
      }
    }
  }
  this->activeMarkupTreeView->setNodeTypes(nodeTypes);
  this->activeMarkupTreeView->setIdColumnVisible(false);
  this->activeMarkupTreeView->setTransformColumnVisible(false);
  this->activeMarkupTreeView->setDescriptionColumnVisible(true);
  // Disabled until a node is chosen; enableMarkupTableButtons() switches it with the other
  // sections.
  this->controlPointsCollapsibleButton->setEnabled(false);

  // The commands on the whole list live in button menus, built apart from the per-point buttons
  // that follow.
  this->setupAllPointsMenus();

  // Per-point buttons.
  QObject::connect(this->addControlPointPushButton, SIGNAL(clicked()), q, SLOT(onAddControlPointPushButtonClicked()));
  QObject::connect(this->moveControlPointUpPushButton, SIGNAL(clicked()), q,
    SLOT(onMoveControlPointUpPushButtonClicked()));
  QObject::connect(this->moveControlPointDownPushButton, SIGNAL(clicked()), q,
    SLOT(onMoveControlPointDownPushButtonClicked()));
  QObject::connect(this->missingControlPointPushButton, SIGNAL(clicked()), q,
    SLOT(onMissingControlPointPushButtonClicked()));
  QObject::connect(this->unsetControlPointPushButton, SIGNAL(clicked()), q,
    SLOT(onUnsetControlPointPushButtonClicked()));
  QObject::connect(this->deleteControlPointPushButton, SIGNAL(clicked()), q,
    SLOT(onDeleteControlPointPushButtonClicked()));
  QObject::connect(this->deleteAllControlPointsInListPushButton, SIGNAL(clicked()), q,
    SLOT(onDeleteAllControlPointsInListPushButtonClicked()));

  this->setupClipboardActions();
  QObject::connect(this->activeMarkupTreeView, SIGNAL(currentItemChanged(vtkIdType)), q,
    SLOT(onActiveMarkupItemChanged(vtkIdType)));

  this->createMarkupsPushButtons();

  // Set before the connection is made, so that the slot does not switch slice intersections off
  // while the panel is being built.
  this->sliceIntersectionsVisibilityCheckBox->setChecked(false);
  QObject::connect(this->sliceIntersectionsVisibilityCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(onSliceIntersectionsVisibilityToggled(bool)));
  QObject::connect(this->listLockedUnlockedPushButton, SIGNAL(clicked()), q,
    SLOT(onListLockedUnlockedPushButtonClicked()));
  QObject::connect(this->fixedNumberOfControlPointsPushButton, SIGNAL(clicked()), q,
    SLOT(onFixedNumberOfControlPointsPushButtonClicked()));
  // textEdited comes for typing but not for setText(), so updateWidgetFromKSDL() can fill the line
  // without the text returning to the node.
  QObject::connect(this->nameFormatLineEdit, SIGNAL(textEdited(QString)), q,
    SLOT(onNameFormatLineEditTextEdited(QString)));
  QObject::connect(this->resetNameFormatToDefaultPushButton, SIGNAL(clicked()), q,
    SLOT(onResetNameFormatToDefaultPushButtonClicked()));
  QObject::connect(this->renameAllWithCurrentNameFormatPushButton, SIGNAL(clicked()), q,
    SLOT(onRenameAllWithCurrentNameFormatPushButtonClicked()));

  this->setupControlPointTable();
  QObject::connect(this->saveToDefaultDisplayPropertiesPushButton, SIGNAL(clicked()), q,
    SLOT(onSaveToDefaultDisplayPropertiesPushButtonClicked()));
  QObject::connect(this->resetToDefaultDisplayPropertiesPushButton, SIGNAL(clicked()), q,
    SLOT(onResetToDefaultDisplayPropertiesPushButtonClicked()));

  // Option widgets.
  this->placeMarkupsOptionsWidgets();
  // The widgets placed just above were created in the constructor. From here on a registration or
  // unregistration rebuilds the whole set.
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  QObject::connect(factory, SIGNAL(optionsWidgetRegistered()), q, SLOT(onUpdateMarkupsOptionsWidgets()));
  QObject::connect(factory, SIGNAL(optionsWidgetUnregistered()), q, SLOT(onUpdateMarkupsOptionsWidgets()));

  this->setupImportExport();

  // Scene to the children.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->activeMarkupTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // The children follow the panel's scene through its signal, so one setKSDLScene() on the panel
  // reaches them too.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->markupsDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->exportedImportedNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // The types registered or unregistered later.
  if (logic)
  {
    q->qvtkConnect(logic, vtkTarnelMarkupsLogic::MarkupRegistered, q, SLOT(onCreateMarkupsPushButtons()));
    q->qvtkConnect(logic, vtkTarnelMarkupsLogic::MarkupUnregistered, q, SLOT(onCreateMarkupsPushButtons()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setupAllPointsMenus()
{
  // Gives each of the three buttons two ways of working: the menu entries set a fixed state for
  // all points, a click on the button itself toggles it.
  Q_Q(qTarnelMarkupsModuleWidget);
  typedef qTarnelMarkupsModuleWidget W;
  auto menu = [](ctkMenuButton* button, const QString& title) {
    QMenu* m = new QMenu(title, button);
    // A push button does not take ownership of its menu, so the menu gets the button as parent and
    // is deleted with it.
    button->setMenu(m);
    return m;
  };
  // Returns the new action so that the caller can connect it within the same statement.
  auto action = [](QMenu* m, const char* icon, const QString& text, const QString& toolTip) {
    QAction* a = m->addAction(QIcon(icon), text);
    a->setToolTip(toolTip);
    return a;
  };
  this->visibilityMenu = menu(this->visibilityAllControlPointsInListMenuButton, W::tr("Visibility"));
  QObject::connect(action(this->visibilityMenu, ":/Icons/Small/TarnelVisible.png", W::tr("Visibility On"),
                     W::tr("Set visibility flag to on for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onVisibilityOnAllControlPointsInListPushButtonClicked()));
  QObject::connect(action(this->visibilityMenu, ":/Icons/Small/TarnelInvisible.png", W::tr("Visibility Off"),
                     W::tr("Set visibility flag to off for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onVisibilityOffAllControlPointsInListPushButtonClicked()));
  // The button's own click, as opposed to a choice from its menu, goes to the toggle slot.
  QObject::connect(this->visibilityAllControlPointsInListMenuButton, SIGNAL(clicked()), q,
    SLOT(onVisibilityAllControlPointsInListToggled()));
  this->selectedMenu = menu(this->selectedAllControlPointsInListMenuButton, W::tr("Selected"));
  QObject::connect(action(this->selectedMenu, ":/Icons/MarkupsSelected.png", W::tr("Selected On"),
                     W::tr("Set selected flag to on for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onSelectAllControlPointsInListPushButtonClicked()));
  QObject::connect(action(this->selectedMenu, ":/Icons/MarkupsUnselected.png", W::tr("Selected Off"),
                     W::tr("Set selected flag to off for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onDeselectAllControlPointsInListPushButtonClicked()));
  QObject::connect(this->selectedAllControlPointsInListMenuButton, SIGNAL(clicked()), q,
    SLOT(onSelectedAllControlPointsInListToggled()));
  this->lockMenu = menu(this->lockAllControlPointsInListMenuButton, W::tr("Lock"));
  QObject::connect(action(this->lockMenu, ":/Icons/Small/TarnelLock.png", W::tr("Lock"),
                     W::tr("Set lock flag to on for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onLockAllControlPointsInListPushButtonClicked()));
  QObject::connect(action(this->lockMenu, ":/Icons/Small/TarnelUnlock.png", W::tr("Unlock"),
                     W::tr("Set lock flag to off for all control points in the active markup")),
    SIGNAL(triggered()), q, SLOT(onUnlockAllControlPointsInListPushButtonClicked()));
  QObject::connect(this->lockAllControlPointsInListMenuButton, SIGNAL(clicked()), q,
    SLOT(onLockAllControlPointsInListToggled()));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setupClipboardActions()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  qTarnelMarkupsModuleWidget* widget = q;
  typedef qTarnelMarkupsModuleWidget W;
  // One action serves the tool button and the keyboard shortcut alike, so both share text, icon,
  // enabled state and slot.
  auto clipboardAction = [widget](const QString& text, const char* icon, QKeySequence::StandardKey key,
                           QToolButton* button) {
    QAction* a = new QAction(QIcon(icon), text, widget);
    a->setToolTip(text);
    // The standard key resolves to the platform's own bindings, and there can be several for one
    // command.
    a->setShortcuts(key);
    // The shortcut works while the focus is in the panel or one of its children. A wider context
    // would take copy and paste away from the rest of the application.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt activates an action's shortcut through the widgets the action was added to; setting it on
    // the tool button alone would tie the shortcut to that button's focus.
    widget->addAction(a);
    button->setDefaultAction(a);
    return a;
  };
  this->cutAction = clipboardAction(W::tr("Cut"), ":Icons/Medium/TarnelEditCut.png", QKeySequence::Cut,
    this->CutControlPointsToolButton);
  this->copyAction = clipboardAction(W::tr("Copy"), ":Icons/Medium/TarnelEditCopy.png", QKeySequence::Copy,
    this->CopyControlPointsToolButton);
  this->pasteAction = clipboardAction(W::tr("Paste"), ":Icons/Medium/TarnelEditPaste.png", QKeySequence::Paste,
    this->PasteControlPointsToolButton);
  QObject::connect(this->cutAction, SIGNAL(triggered()), q, SLOT(cutSelectedToClipboard()));
  QObject::connect(this->copyAction, SIGNAL(triggered()), q, SLOT(copySelectedToClipboard()));
  QObject::connect(this->pasteAction, SIGNAL(triggered()), q, SLOT(pasteSelectedFromClipboard()));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setupControlPointTable()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  typedef qTarnelMarkupsModuleWidget W;
  QTableWidget* table = this->activeMarkupTableWidget;
  // The number of columns comes first, as setHorizontalHeaderLabels() creates header items just
  // for columns that exist.
  table->setColumnCount(this->numberOfColumns());
  table->setHorizontalHeaderLabels(this->columnLabels);
  // Needs the header items made by the labels above, since it uses the item without a null check.
  auto headerIcon = [table](int column, const char* icon, const QString& toolTip) {
    QTableWidgetItem* header = table->horizontalHeaderItem(column);
    // The icon takes the place of the label in these narrow columns, and the tool tip carries the
    // explanation.
    header->setText(QString());
    header->setIcon(QIcon(icon));
    header->setToolTip(toolTip);
  };
  headerIcon(SelectedColumn, ":/Icons/MarkupsSelected.png",
    W::tr("Click in this column to select/deselect control points for passing to CLI modules"));
  headerIcon(LockedColumn, ":/Icons/Small/TarnelLockUnlock.png",
    W::tr("Click in this column to lock/unlock control points to prevent them from being moved by mistake"));
  headerIcon(VisibleColumn, ":/Icons/Small/TarnelVisibleInvisible.png",
    W::tr("Click in this column to show/hide control points in 2D and 3D"));
  headerIcon(PositionColumn, ":/Icons/Large/MarkupsPositionStatus.png",
    W::tr("Click in this column to modify the control point position state.\n\n- Edit: Enter place mode to "
          "modify the control point position in the slice views\n- Skip: 'Place multiple control points' "
          "mode skips over the control point entry\n- Restore: Set the control point position to its last "
          "known set position\n- Clear: Clear the defined control point position, but do not delete the "
          "control point"));
  // One width per column, in column order. An added column needs a label, a width and a higher
  // bound in the loop.
  const int widths[9] = { 30, 30, 30, 60, 120, 65, 65, 65, 10 };
  for (int c = 0; c < 9; ++c)
  {
    table->setColumnWidth(c, widths[c]);
  }
  // Names are shown whole; the table scrolls sideways when they do not fit.
  table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
  // Qt emits cellChanged for items changed by code as well as for edits by the user.
  QObject::connect(table, SIGNAL(cellChanged(int, int)), q, SLOT(onActiveMarkupTableCellChanged(int, int)));
  QObject::connect(table, SIGNAL(itemClicked(QTableWidgetItem*)), q,
    SLOT(onActiveMarkupTableCellClicked(QTableWidgetItem*)));
  QObject::connect(table, SIGNAL(currentCellChanged(int, int, int, int)), q,
    SLOT(onActiveMarkupTableCurrentCellChanged(int, int, int, int)));
  // Qt emits this signal when the table's context menu policy is Qt::CustomContextMenu.
  QObject::connect(table, SIGNAL(customContextMenuRequested(QPoint)), q,
    SLOT(onRightClickActiveMarkupTableWidget(QPoint)));
  QObject::connect(this->coordinatesComboBox, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onHideCoordinateColumnsToggled(int)));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setupImportExport()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  this->MeasurementSettingsCollapsibleGroupBox->setVisible(false);
  // Two separate groups keep the choices independent. Radio buttons under one parent would
  // otherwise exclude each other, and choosing a coordinate system would clear the choice between
  // export and import.
  this->importExportOperationButtonGroup = new QButtonGroup(this->exportImportCollapsibleButton);
  this->importExportOperationButtonGroup->setExclusive(true);
  this->importExportOperationButtonGroup->addButton(this->tableExportRadioButton);
  this->importExportOperationButtonGroup->addButton(this->tableImportRadioButton);
  // Checked ahead of the first updateImportExportWidgets(), which reads this button to decide on
  // its texts.
  this->tableExportRadioButton->setChecked(true);
  this->importExportCoordinateSystemButtonGroup = new QButtonGroup(this->exportImportCollapsibleButton);
  this->importExportCoordinateSystemButtonGroup->setExclusive(true);
  this->importExportCoordinateSystemButtonGroup->addButton(this->rasExportRadioButton);
  this->importExportCoordinateSystemButtonGroup->addButton(this->lpsExportRadioButton);
  this->rasExportRadioButton->setChecked(true);
  QObject::connect(this->exportedImportedNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(updateImportExportWidgets()));
  QObject::connect(this->importExportOperationButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), q,
    SLOT(updateImportExportWidgets()));
  QObject::connect(this->exportImportPushButton, SIGNAL(clicked()), q, SLOT(onImportExportApply()));
  // No signal has come yet, so the labels and the button state are brought into line with the
  // initial choice by hand.
  q->updateImportExportWidgets();
  QObject::connect(this->ColorLegendCollapsibleGroupBox, SIGNAL(toggled(bool)), q,
    SLOT(onColorLegendCollapsibleGroupBoxToggled(bool)));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::createMarkupsPushButtons()
{
  // Rebuilds the grid of creation buttons from the registered types; it runs at set-up and again
  // when a type is registered or unregistered. The new grid is completed on the side, then the old
  // one is thrown away, and the new one is installed last.
  Q_Q(qTarnelMarkupsModuleWidget);
  QGridLayout* grid = new QGridLayout;
  vtkTarnelApplicationLogic* appLogic = q->appLogic();
  // Two logics take part: the module's own supplies the list of types and tells which of them want
  // a button, while the application's "Markups" logic supplies the node that describes the type.
  vtkTarnelMarkupsLogic* appMarkupsLogic =
    appLogic ? vtkTarnelMarkupsLogic::SafeDownCast(appLogic->GetModuleLogic("Markups")) : nullptr;
  vtkTarnelMarkupsLogic* logic = q->markupsLogic();
  if (!appMarkupsLogic || !logic)
  {
    qCritical() << Q_FUNC_INFO << "createMarkupsPushButtons: invalid application logic.";
    // The grid has no parent at this point, so it has to be deleted by hand. The buttons made
    // earlier remain as they were.
    delete grid;
    return;
  }
  // A grid of one column at least.
  const unsigned int columns = this->createMarkupsButtonsColumns > 0 ? this->createMarkupsButtonsColumns : 1;
  // Lets a single slot serve all the buttons: the mapper turns a click into the class name stored
  // for that button.
  QSignalMapper* mapper = new QSignalMapper(q);
  unsigned int n = 0;
  for (const std::string& type : logic->GetRegisteredMarkupsTypes())
  {
    vtkKSDLMarkupsNode* prototype = appMarkupsLogic->GetNodeByMarkupsType(type.c_str());
    // Skips types without a node and types registered without a creation button.
    if (!prototype || !logic->GetCreateMarkupsPushButton(type.c_str()))
    {
      continue;
    }
    const QString displayName = QString::fromStdString(prototype->GetTypeDisplayName());
    QPushButton* button = new QPushButton;
    button->setObjectName(QString("Create%1PushButton").arg(prototype->GetMarkupType()));
    button->setIcon(QIcon(prototype->GetPlaceAddIcon()));
    button->setToolTip(qTarnelMarkupsModuleWidget::tr("Create %1").arg(displayName));
    button->setText(displayName);
    // Filled row by row. With 4 columns, n = 5 gives row 1 and column 1. As n grows only for
    // buttons really made, a skipped type leaves no gap.
    grid->addWidget(button, static_cast<int>(n / columns), static_cast<int>(n % columns));
    QObject::connect(button, SIGNAL(clicked()), mapper, SLOT(map()));
    // This string is what onCreateMarkupByClass() receives as the class of the node to add.
    mapper->setMapping(button, prototype->GetClassName());
    ++n;
  }
  QObject::connect(mapper, SIGNAL(mapped(QString)), q, SLOT(onCreateMarkupByClass(QString)));
  // The old buttons and their layout go.
  if (QLayout* old = this->createMarkupsGroupBox->layout())
  {
    // Setting the old layout on another widget takes it off the group box, which could not accept
    // a new layout otherwise. The temporary widget deletes the layout and the old buttons at the
    // end of this block.
    QWidget temporary;
    temporary.setLayout(old);
    // The new buttons are not found here: their grid is not installed yet, so they do not have the
    // group box as parent. Installing the new grid before this loop would delete them with the old
    // ones.
    for (QPushButton* button :
      this->createMarkupsGroupBox->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
    {
      button->setParent(&temporary);
    }
  }
  // Makes the group box the parent of the new buttons, and with that their owner.
  this->createMarkupsGroupBox->setLayout(grid);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::updateMarkupsOptionsWidgets()
{
  // Replaces the options widgets by a new set from the factory. The new widgets have no place,
  // scene or node yet: placeMarkupsOptionsWidgets() supplies the first two, and the caller or
  // setKSDLMarkupsNode() the node.
  for (qKSDLMarkupsAbstractOptionsWidget* widget : this->MarkupsOptionsWidgets)
  {
    // Taking the parent away removes the widget from the panel at once, while deleteLater() waits
    // for the event loop, so a signal the widget is still handling can finish.
    widget->setParent(nullptr);
    widget->deleteLater();
  }
  this->MarkupsOptionsWidgets.clear();
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  for (const QString& className : factory->registeredOptionsWidgetsClassNames())
  {
    if (qKSDLMarkupsAbstractOptionsWidget* widget = factory->createWidget(className))
    {
      this->MarkupsOptionsWidgets << widget;
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::placeMarkupsOptionsWidgets()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  // May be called repeatedly: a widget that is already in the panel keeps its position, and the
  // connection below is not made twice.
  for (qKSDLMarkupsAbstractOptionsWidget* widget : this->MarkupsOptionsWidgets)
  {
    // A widget fresh from the factory does not have the panel as its parent, which marks it as not
    // yet placed.
    if (widget->parent() != q)
    {
      // Below the sections, above the spacer.
      const int spacer = this->DynamicSpacer ? this->verticalLayout->indexOf(this->DynamicSpacer) : -1;
      if (spacer >= 0)
      {
        // Inserting at the spacer's index pushes the spacer down, so the widgets keep their list
        // order: with the spacer at 5, the first goes to 5, the spacer moves to 6 and the second
        // goes to 6.
        this->verticalLayout->insertWidget(spacer, widget);
      }
      else
      {
        this->verticalLayout->addWidget(widget);
      }
      // Hidden until a node is set for which canManageKSDLMarkupsNode() is true.
      widget->hide();
    }
    // The unique connection makes repeated calls harmless: a second one is refused instead of
    // calling the slot twice.
    QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), widget, SLOT(setKSDLScene(vtkKSDLScene*)),
      Qt::UniqueConnection);
    // The signal tells about later changes only, so the present scene is handed over directly.
    widget->setKSDLScene(q->ksdlScene());
  }
}

//-----------------------------------------------------------------------------
vtkKSDLSelectionNode* qTarnelMarkupsModuleWidgetPrivate::selectionNode()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  // The node's ID is asked from the logic, which makes both the scene and the logic necessary;
  // null is returned when either is missing.
  vtkTarnelMarkupsLogic* logic = q->markupsLogic();
  vtkKSDLScene* scene = q->ksdlScene();
  if (!scene || !logic)
  {
    return nullptr;
  }
  return vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID(logic->GetSelectionNodeID().c_str()));
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelMarkupsModuleWidgetPrivate::selectionNodeActivePlaceNode()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  vtkKSDLSelectionNode* selection = this->selectionNode();
  // Null is passed along at each stage: no selection node, no active ID or no scene all end in a
  // null result. The returned node need not be a markups node, so callers cast it.
  const char* id = selection ? selection->GetActivePlaceNodeID() : nullptr;
  return id && q->ksdlScene() ? q->ksdlScene()->GetNodeByID(id) : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setSelectionNodeActivePlaceNode(vtkKSDLNode* activePlaceNode)
{
  Q_Q(qTarnelMarkupsModuleWidget);
  vtkTarnelMarkupsLogic* logic = q->markupsLogic();
  if (!logic)
  {
    return;
  }
  // A node of another type becomes null here, which makes no list active instead of a wrong one.
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(activePlaceNode);
  // The selection is changed first, then the tool bar and the widgets. d->MarkupsNode is not
  // assigned here: that follows in onSelectionNodeActivePlaceNodeIDChanged() when the selection
  // node reports the change, or by the caller's own setKSDLMarkupsNode().
  logic->SetActiveList(markups);
  q->updateToolBar(markups);
  q->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setKSDLMarkupsNodeFromSelectionNode()
{
  Q_Q(qTarnelMarkupsModuleWidget);
  // Finds the node the panel should show: the active one if it is a markups node of this scene,
  // otherwise one visible in the tree, otherwise none.
  vtkKSDLMarkupsNode* active = vtkKSDLMarkupsNode::SafeDownCast(this->selectionNodeActivePlaceNode());
  // The scene is compared because the panel's scene and the node's may differ while scenes are
  // being exchanged.
  if (active && active->GetScene() == q->ksdlScene())
  {
    q->setKSDLMarkupsNode(active);
    q->updateToolBar(active);
    return;
  }
  // The first markups node the tree shows, in scene order.
  vtkKSDLMarkupsNode* candidate = nullptr;
  vtkKSDLScene* scene = q->ksdlScene();
  vtkKSDLSubjectHierarchyNode* shNode = this->activeMarkupTreeView->subjectHierarchyNode();
  if (scene && shNode)
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLMarkupsNode", nodes);
    // Walks backwards without stopping, so the last assignment wins and belongs to the earliest
    // node. If nodes 0 and 2 of three are shown, candidate is first 2 and ends as 0.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    {
      vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(*it);
      // Item 0 stands for no item, so a node that is unknown to the hierarchy is passed over in
      // the next test.
      const vtkIdType item = markups ? shNode->GetItemByDataNode(markups) : 0;
      if (item && this->activeMarkupTreeView->sortFilterProxyModel()->indexFromSubjectHierarchyItem(item).isValid())
      {
        candidate = markups;
      }
    }
    if (candidate)
    {
      // The choice is also made the active one, so that the selection node and the panel name the
      // same list.
      this->setSelectionNodeActivePlaceNode(candidate);
    }
  }
  // With no candidate this is null, which empties the panel and the tool bar's selection.
  q->setKSDLMarkupsNode(candidate);
  q->updateToolBar(candidate);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetPrivate::setPlaceModeEnabled(bool placeEnable)
{
  // Switching off affects place mode alone: another mode the user has chosen stays. A missing
  // interaction node is an error for switching on, but switching off then has nothing to do.
  vtkKSDLInteractionNode* interaction = this->interactionNode();
  if (!interaction)
  {
    if (placeEnable)
    {
      qCritical() << Q_FUNC_INFO << " setPlaceModeEnabled failed: invalid interaction node";
    }
    return;
  }
  if (placeEnable)
  {
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
  }
  else if (interaction->GetCurrentInteractionMode() == vtkKSDLInteractionNode::Place)
  {
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsModuleWidgetPrivate::getPersistanceModeEnabled()
{
  vtkKSDLInteractionNode* interaction = this->interactionNode();
  return interaction && interaction->GetPlaceModePersistence();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar* qTarnelMarkupsModuleWidgetPrivate::toolBar()
{
  // Warns when the module has not passed its tool bar yet. Callers test the result, as the panel
  // can do without a tool bar.
  if (!this->ToolBar)
  {
    qWarning("qTarnelMarkupsModuleWidget::toolBar failed: module is not set");
    return nullptr;
  }
  return this->ToolBar;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::setMarkupsToolBar(qKSDLMarkupsToolBar* toolBar)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Stores the pointer and nothing more. enter() connects the tool bar's signal, so the tool bar
  // should be set before the panel is entered.
  d->ToolBar = toolBar;
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModuleWidget::qTarnelMarkupsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsModuleWidgetPrivate(*this))
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Creates the options widgets early; setupUi() puts them into the layout once that exists.
  d->updateMarkupsOptionsWidgets();
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModuleWidget::~qTarnelMarkupsModuleWidget()
{
  // Drops the observations of the current node while the private object and the child widgets
  // still exist, as setting the node touches both. If no node is set it returns at once.
  this->setKSDLMarkupsNode(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::setup()
{
  Q_D(qTarnelMarkupsModuleWidget);
  d->setupUi(this);
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::setCreateMarkupsButtonsColumns(unsigned int columns)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Takes effect the next time the buttons are laid out, as the present grid is not touched. A
  // value of 0 is treated as 1 there.
  d->createMarkupsButtonsColumns = columns;
}

//-----------------------------------------------------------------------------
vtkTarnelMarkupsLogic* qTarnelMarkupsModuleWidget::markupsLogic()
{
  return vtkTarnelMarkupsLogic::SafeDownCast(this->logic());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onCreateMarkupsPushButtons()
{
  Q_D(qTarnelMarkupsModuleWidget);
  d->createMarkupsPushButtons();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onUpdateMarkupsOptionsWidgets()
{
  // Runs when the factory gains or loses a widget type. The whole set is remade, placed in the
  // panel and then given the current node.
  Q_D(qTarnelMarkupsModuleWidget);
  d->updateMarkupsOptionsWidgets();
  d->placeMarkupsOptionsWidgets();
  for (qKSDLMarkupsAbstractOptionsWidget* widget : d->MarkupsOptionsWidgets)
  {
    widget->setKSDLMarkupsNode(d->MarkupsNode.GetPointer());
    // Follows the placing, which hides new widgets; in the opposite order the suitable ones would
    // end up hidden.
    widget->setVisible(widget->canManageKSDLMarkupsNode(d->MarkupsNode));
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onSliceIntersectionsVisibilityToggled(bool visible)
{
  vtkTarnelApplicationLogic* appLogic = this->appLogic();
  if (!appLogic)
  {
    qWarning("Unable to get application logic");
    return;
  }
  appLogic->SetIntersectingSlicesEnabled(0, visible);
}

bool qTarnelMarkupsModuleWidget::sliceIntersectionsVisible()
{
  // Reads with the same first argument the slot above writes with, so the check box shows the
  // state that slot has set.
  vtkTarnelApplicationLogic* appLogic = this->appLogic();
  if (!appLogic)
  {
    qWarning("Unable to get application logic");
    return false;
  }
  return appLogic->GetIntersectingSlicesEnabled(0);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateMaximumScaleFromVolumes()
{
  // Adapts the upper end of the scale slider to the volumes shown in the red slice view. Without a
  // scene, a red slice node or its logic the maximum stays as it is.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  vtkKSDLApplicationLogic* appLogic = logic ? logic->GetKSDLApplicationLogic() : nullptr;
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLSliceNode* red = scene ? vtkKSDLSliceNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSliceNodeRed")) : nullptr;
  vtkKSDLSliceLogic* sliceLogic = appLogic && red ? appLogic->GetSliceLogic(red) : nullptr;
  if (!sliceLogic)
  {
    return;
  }
  // Starting values for the case that the call below leaves them as they are.
  double spacing[3] = { 1.0, 1.0, 1.0 };
  sliceLogic->GetLowestVolumeSliceSpacing(spacing);
  // At least 1, so that very fine volumes do not shrink the slider's range to almost nothing.
  const double largest = std::max(1.0, std::max(spacing[0], std::max(spacing[1], spacing[2])));
  const double scaleFactor = 10.0;
  // Ten times the largest spacing, rounded up to a multiple of ten. A spacing of 3.2 gives 32 and
  // so a maximum of 40; 0.5 is raised to 1 and gives 10.
  d->markupsDisplayWidget->setMaximumMarkupsScale(std::ceil(largest * scaleFactor / 10.0) * 10.0);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onHideCoordinateColumnsToggled(int index)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // The third entry of the combo box stands for hidden coordinates; the other entries show the
  // columns.
  const bool hide = index == 2;
  for (int column : { RColumn, AColumn, SColumn })
  {
    d->activeMarkupTableWidget->setColumnHidden(column, hide);
  }
  d->activeMarkupTableWidget->setColumnWidth(NameColumn, hide ? 60 : 120);
  d->activeMarkupTableWidget->setColumnWidth(DescriptionColumn, hide ? 120 : 240);
  // This call rebuilds the rows only if their number differs from the number of points. The number
  // is the same here, so updateRows() is called as well.
  this->updateWidgetFromKSDL();
  this->updateRows();
}

void qTarnelMarkupsModuleWidget::onTransformedCoordinatesToggled(bool)
{
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onSaveToDefaultDisplayPropertiesPushButtonClicked()
{
  // The path is display node, logic defaults, user settings. Storing from the logic's default node
  // makes the saved values those that apply to new markups in this session.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsDisplayNode* display = d->markupsDisplayNode();
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  if (!display || !logic)
  {
    return;
  }
  logic->SetDisplayDefaultsFromNode(display);
  // The logic keeps its default display node from its creation on.
  qTarnelMarkupsDisplaySettings::write(logic->GetDefaultMarkupsDisplayNode());
}

void qTarnelMarkupsModuleWidget::onResetToDefaultDisplayPropertiesPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsDisplayNode* display = d->markupsDisplayNode();
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  if (!display || !logic)
  {
    return;
  }
  // Changes the current list's display node and leaves the defaults and the user settings alone.
  logic->SetDisplayNodeToDefaults(display);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::enter()
{
  // Makes the panel live: it chooses the node to show, observes scene and selection node, connects
  // the tool bar and then refreshes. exit() undoes the observing.
  Q_D(qTarnelMarkupsModuleWidget);
  this->Superclass::enter();
  d->setKSDLMarkupsNodeFromSelectionNode();
  vtkKSDLScene* scene = this->ksdlScene();
  if (scene)
  {
    // Reconnecting instead of connecting keeps a single observation even if the panel is entered
    // twice without leaving.
    this->qvtkReconnect(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
    this->qvtkReconnect(scene, vtkKSDLScene::NodeRemovedEvent, this, SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
    this->qvtkReconnect(scene, vtkKSDLScene::EndImportEvent, this, SLOT(onKSDLSceneEndImportEvent()));
    this->qvtkReconnect(scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onKSDLSceneEndBatchProcessEvent()));
    this->qvtkReconnect(scene, vtkKSDLScene::EndCloseEvent, this, SLOT(onKSDLSceneEndCloseEvent()));
    this->qvtkReconnect(scene, vtkKSDLScene::EndRestoreEvent, this, SLOT(onKSDLSceneEndRestoreEvent()));
  }
  if (vtkKSDLSelectionNode* selection = d->selectionNode())
  {
    // Follows a change of the active list made elsewhere, for example in a script or another
    // module.
    this->qvtkReconnect(selection, vtkKSDLSelectionNode::ActivePlaceNodeIDChangedEvent, this,
      SLOT(onSelectionNodeActivePlaceNodeIDChanged()));
    // Measurements are shown in the scene's length unit.
    this->qvtkReconnect(selection, vtkKSDLSelectionNode::UnitModifiedEvent, this,
      SLOT(updateMeasurementsDescriptionLabel()));
  }
  if (qKSDLMarkupsToolBar* toolBar = d->toolBar())
  {
    // The tool bar belongs to the module and outlives each visit to this panel; the unique
    // connection prevents double calls.
    QObject::connect(toolBar, SIGNAL(activeMarkupsNodeChanged(vtkKSDLNode*)), this,
      SLOT(onActiveMarkupKSDLNodeChanged(vtkKSDLNode*)), Qt::UniqueConnection);
  }
  // The current node observed afresh.
  if (d->MarkupsNode && d->activeMarkupTreeView->subjectHierarchyNode())
  {
    // setKSDLMarkupsNode() returns early when the node stays the same, yet exit() has dropped its
    // observations. Passing null first forces them to be made again. The local pointer keeps the
    // node, because the member is null in between.
    vtkKSDLMarkupsNode* node = d->MarkupsNode;
    this->setKSDLMarkupsNode(nullptr);
    this->setKSDLMarkupsNode(node);
    vtkIdType item = d->activeMarkupTreeView->subjectHierarchyNode()->GetItemByDataNode(node);
    QModelIndex index = d->activeMarkupTreeView->sortFilterProxyModel()->indexFromSubjectHierarchyItem(item);
    // Invalid when the tree filters the node out; the tree's current item is then left alone.
    if (index.isValid())
    {
      d->activeMarkupTreeView->scrollTo(index);
      d->activeMarkupTreeView->setCurrentNode(node);
    }
  }
  this->updateMaximumScaleFromVolumes();
  // With no node to work on, the display, points, measurements and exchange sections are greyed
  // out.
  this->enableMarkupTableButtons(d->MarkupsNode != nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::exit()
{
  Q_D(qTarnelMarkupsModuleWidget);
  this->Superclass::exit();
  // Takes away every VTK observation this panel has made, including those of the current node and
  // its measurements, so a hidden panel costs nothing when the scene changes. enter() makes those
  // of the node anew.
  this->qvtkDisconnectAll();
  if (d->ToolBar)
  {
    // A Qt connection is not a VTK observation, so it has to be undone separately.
    QObject::disconnect(d->ToolBar, SIGNAL(activeMarkupsNodeChanged(vtkKSDLNode*)), this,
      SLOT(onActiveMarkupKSDLNodeChanged(vtkKSDLNode*)));
  }
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // -1 means that no row is asked for. With the role "ControlPointIndex" a context of "3" selects
  // row 3, while "abc" fails the conversion and leaves -1. Other roles are ignored.
  int index = -1;
  if (role == "ControlPointIndex")
  {
    bool ok = false;
    const int value = context.toInt(&ok, 10);
    index = ok ? value : -1;
  }
  if (!node)
  {
    return false;
  }
  if (vtkKSDLMarkupsNode::SafeDownCast(node))
  {
    d->setSelectionNodeActivePlaceNode(node);
  }
  else if (vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node))
  {
    // A display node is edited through the list it displays; one that belongs to no markups node
    // is refused.
    vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(display->GetDisplayableNode());
    if (!markups)
    {
      return false;
    }
    d->setSelectionNodeActivePlaceNode(markups);
  }
  else
  {
    return false;
  }
  // Done last, since activating the node is what fills the table with its rows.
  if (index >= 0)
  {
    d->activeMarkupTableWidget->setCurrentCell(index, 0);
  }
  return true;
}

//-----------------------------------------------------------------------------
double qTarnelMarkupsModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  // The types accepted are the two that setEditedNode() can open, both rated 0.5. A node hidden
  // from editors is rated 0 whatever its type.
  if (!node || node->GetHideFromEditors())
  {
    return 0.0;
  }
  return node->IsA("vtkKSDLMarkupsNode") || node->IsA("vtkKSDLMarkupsDisplayNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::enableMarkupTableButtons(bool enable)
{
  Q_D(qTarnelMarkupsModuleWidget);
  d->displayCollapsibleButton->setEnabled(enable);
  d->controlPointsCollapsibleButton->setEnabled(enable);
  d->measurementsCollapsibleButton->setEnabled(enable);
  d->exportImportCollapsibleButton->setEnabled(enable);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode)
{
  // The single way to change the current node. Observations move from the old node to the new one,
  // then the options widgets, measurements and table are refilled. Null is allowed and leaves the
  // panel empty.
  Q_D(qTarnelMarkupsModuleWidget);
  if (!this->ksdlScene())
  {
    d->MarkupsNode = nullptr;
  }
  // Saves the work when nothing changes. Code that needs the observations renewed has to pass null
  // first, as enter() does.
  if (markupsNode == d->MarkupsNode)
  {
    return;
  }
  // Kept for the calls below, which disconnect the old node and connect the new one in one step;
  // either of the two may be null.
  vtkKSDLMarkupsNode* old = d->MarkupsNode;
  this->qvtkReconnect(old, markupsNode, vtkCommand::ModifiedEvent, this, SLOT(onActiveMarkupsNodeModifiedEvent()));
  // Shares the slot with the plain modified event, as both need nothing more than a general
  // refresh.
  this->qvtkReconnect(old, markupsNode, vtkKSDLMarkupsNode::PointPositionMissingEvent, this,
    SLOT(onActiveMarkupsNodeModifiedEvent()));
  this->qvtkReconnect(old, markupsNode, vtkKSDLMarkupsNode::PointModifiedEvent, this,
    SLOT(onActiveMarkupsNodePointModifiedEvent(vtkObject*, void*)));
  this->qvtkReconnect(old, markupsNode, vtkKSDLMarkupsNode::PointAddedEvent, this,
    SLOT(onActiveMarkupsNodePointAddedEvent()));
  this->qvtkReconnect(old, markupsNode, vtkKSDLMarkupsNode::PointRemovedEvent, this,
    SLOT(onActiveMarkupsNodePointRemovedEvent(vtkObject*, void*)));
  this->qvtkReconnect(old, markupsNode, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(onActiveMarkupsNodeDisplayModifiedEvent()));
  this->qvtkReconnect(old, markupsNode, vtkKSDLTransformableNode::TransformModifiedEvent, this,
    SLOT(onActiveMarkupsNodeTransformModifiedEvent()));
  // The measurement observations follow the node.
  this->unobserveMeasurementsInCurrentMarkupsNode();
  // The collection itself is observed too, so that measurements added or removed later are
  // noticed.
  this->qvtkReconnect(old ? old->GetMeasurements() : nullptr, markupsNode ? markupsNode->GetMeasurements() : nullptr,
    vtkCommand::ModifiedEvent, this, SLOT(onMeasurementsCollectionModified()));
  // Assigned between the two measurement calls for a reason: both work on this member, so
  // unobserving has to see the old node and observing the new one.
  d->MarkupsNode = markupsNode;
  for (qKSDLMarkupsAbstractOptionsWidget* widget : d->MarkupsOptionsWidgets)
  {
    // The widget receives the node before it is shown or hidden, so it does not appear with the
    // content of the previous one.
    widget->setKSDLMarkupsNode(markupsNode);
    widget->setVisible(widget->canManageKSDLMarkupsNode(markupsNode));
  }
  this->observeMeasurementsInCurrentMarkupsNode();
  this->updateMeasurementsDescriptionLabel();
  this->populateMeasurementSettingsTable();
  // Emptying the table forces a rebuild, because updateWidgetFromKSDL() compares just the number
  // of rows. Going from one list of 3 points to another of 3 would otherwise keep the old rows.
  d->activeMarkupTableWidget->setRowCount(0);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateWidgetFromKSDL()
{
  // Brings the widgets into line with the current node without changing the node. It is called for
  // many events, so parts that are costly or disturb the user are updated only on a difference.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  {
    // Making the node current in the tree would otherwise come back through
    // onActiveMarkupItemChanged() and set the active list again. The earlier state is restored
    // rather than plain false, in case a caller has blocked the signals already.
    const bool wasBlocked = d->activeMarkupTreeView->blockSignals(true);
    vtkKSDLSubjectHierarchyNode* shNode = d->activeMarkupTreeView->subjectHierarchyNode();
    if (node && shNode)
    {
      const vtkIdType item = shNode->GetItemByDataNode(node);
      const QModelIndex index = d->activeMarkupTreeView->sortFilterProxyModel()->indexFromSubjectHierarchyItem(item);
      if (index.isValid())
      {
        d->activeMarkupTreeView->scrollTo(index);
      }
    }
    d->activeMarkupTreeView->setCurrentNode(node);
    d->activeMarkupTreeView->blockSignals(wasBlocked);
  }
  d->markupsDisplayWidget->setKSDLMarkupsNode(node);
  // Taken from the display widget after it has received the node, so the legend belongs to the
  // display node that is shown there.
  vtkKSDLMarkupsDisplayNode* display = d->markupsDisplayWidget->ksdlMarkupsDisplayNode();
  vtkKSDLColorLegendDisplayNode* legend = display ? vtkTarnelColorLogic::GetColorLegendDisplayNode(display) : nullptr;
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
  {
    // Checking the box would run onColorLegendCollapsibleGroupBoxToggled(), which is meant for the
    // user's click and may create a legend.
    const bool wasBlocked = d->ColorLegendCollapsibleGroupBox->blockSignals(true);
    d->ColorLegendCollapsibleGroupBox->setChecked(legend != nullptr);
    d->ColorLegendCollapsibleGroupBox->blockSignals(wasBlocked);
  }
  // A legend needs colours to explain, so the section is off without a colour node.
  d->ColorLegendCollapsibleGroupBox->setEnabled(display && display->GetColorNode());
  // Everything further down reads from the node, so the method ends here with an empty table.
  if (!node)
  {
    d->activeMarkupTableWidget->clearContents();
    d->activeMarkupTableWidget->setRowCount(0);
    return;
  }
  // The icon shows the present state, while the tool tip says what a click would do.
  if (node->GetLocked())
  {
    d->listLockedUnlockedPushButton->setIcon(QIcon(":Icons/Medium/TarnelLock.png"));
    d->listLockedUnlockedPushButton->setToolTip(
      tr("Click to unlock this control point list so points can be moved by the mouse"));
  }
  else
  {
    d->listLockedUnlockedPushButton->setIcon(QIcon(":Icons/Medium/TarnelUnlock.png"));
    d->listLockedUnlockedPushButton->setToolTip(
      tr("Click to lock this control point list so points cannot be moved by the mouse"));
  }
  // Follows the same pattern as the lock button: the icon for the state, the tool tip for the
  // effect of a click.
  if (node->GetFixedNumberOfControlPoints())
  {
    d->fixedNumberOfControlPointsPushButton->setIcon(QIcon(":Icons/Medium/TarnelPointNumberLock.png"));
    d->fixedNumberOfControlPointsPushButton->setToolTip(
      tr("Click to unlock the number of control points so points can be added or deleted"));
  }
  else
  {
    d->fixedNumberOfControlPointsPushButton->setIcon(QIcon(":Icons/Medium/TarnelPointNumberUnlock.png"));
    d->fixedNumberOfControlPointsPushButton->setToolTip(
      tr("Click to lock the number of control points so no points can be added or deleted"));
  }
  // Deleting would change the number of points, so both buttons are off while that number is
  // fixed.
  d->deleteControlPointPushButton->setEnabled(!node->GetFixedNumberOfControlPoints());
  d->deleteAllControlPointsInListPushButton->setEnabled(!node->GetFixedNumberOfControlPoints());
  {
    // Blocked because the toggled slot writes to the slices, while this is only meant to show
    // their state.
    const bool wasBlocked = d->sliceIntersectionsVisibilityCheckBox->blockSignals(true);
    d->sliceIntersectionsVisibilityCheckBox->setChecked(this->sliceIntersectionsVisible());
    d->sliceIntersectionsVisibilityCheckBox->blockSignals(wasBlocked);
  }
  // Typing sets the format on the node, whose modified event leads back here. The texts are equal
  // then, and the line the user is editing is left alone.
  if (d->nameFormatLineEdit->text() != QString::fromUtf8(node->GetControlPointLabelFormat()))
  {
    // setText() moves the cursor to the end, so its position is put back afterwards.
    const int cursor = d->nameFormatLineEdit->cursorPosition();
    d->nameFormatLineEdit->setText(QString::fromUtf8(node->GetControlPointLabelFormat()));
    d->nameFormatLineEdit->setCursorPosition(cursor);
  }
  // Tells whether points came or went. A point changed in place is handled by
  // onActiveMarkupsNodePointModifiedEvent() through updateRow().
  if (node->GetNumberOfControlPoints() != d->activeMarkupTableWidget->rowCount())
  {
    this->updateRows();
  }
  for (qKSDLMarkupsAbstractOptionsWidget* widget : d->MarkupsOptionsWidgets)
  {
    widget->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateToolBar(vtkKSDLMarkupsNode* markupsNode)
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // Skipped during batch processing, when nodes come and go quickly.
  // onKSDLSceneEndBatchProcessEvent() sets the tool bar's node afterwards.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  if (qKSDLMarkupsToolBar* toolBar = d->toolBar())
  {
    toolBar->setActiveMarkupsNode(markupsNode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onCreateMarkupByClass(const QString& className)
{
  // The common end of the creation buttons, which reach it through the signal mapper with their
  // class name.
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid markups logic";
    return;
  }
  vtkKSDLMarkupsNode* node = logic->AddNewMarkupsNode(className.toStdString());
  if (node)
  {
    // Gives the new list a display node, makes it active and starts placing points.
    this->onActiveMarkupKSDLNodeAdded(node);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onNewMarkupWithCurrentDisplayPropertiesTriggered()
{
  // Makes an empty list of the same type as the current one, with a copy of its display properties
  // but none of its points.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* current = d->MarkupsNode;
  if (!current)
  {
    // With nothing to copy from, a plain point list is created in the usual way.
    this->onCreateMarkupByClass("vtkKSDLMarkupsFiducialNode");
    return;
  }
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLDisplayNode* display = current->GetDisplayNode();
  if (!display || !scene)
  {
    qWarning() << Q_FUNC_INFO << " failed: Unable to get the display node on the markups node";
    return;
  }
  // Take() adopts the reference that creation returns without adding one, so the node is released
  // by itself on the early returns below.
  vtkSmartPointer<vtkKSDLDisplayNode> newDisplay = vtkSmartPointer<vtkKSDLDisplayNode>::Take(
    vtkKSDLDisplayNode::SafeDownCast(scene->CreateNodeByClass(display->GetClassName())));
  if (!newDisplay)
  {
    qWarning() << Q_FUNC_INFO << " failed: error creating display node";
    return;
  }
  // Copied before the node enters the scene, so observers of the scene meet it with its final
  // look.
  newDisplay->Copy(display);
  vtkSmartPointer<vtkKSDLMarkupsNode> newNode = vtkSmartPointer<vtkKSDLMarkupsNode>::Take(
    vtkKSDLMarkupsNode::SafeDownCast(scene->CreateNodeByClass(current->GetClassName())));
  if (!newNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: error creating markups node";
    return;
  }
  // The same name as the current list for a start; the rename at the end lets the user change it
  // straight away.
  newNode->SetName(current->GetName());
  scene->AddNode(newDisplay);
  scene->AddNode(newNode);
  // The link is made by ID, so both nodes are put into the scene before it.
  newNode->SetAndObserveDisplayNodeID(newDisplay->GetID());
  d->setSelectionNodeActivePlaceNode(newNode);
  // Makes the new node the current one of the panel and of the tree, since the next line renames
  // whatever item is current in the tree.
  this->setKSDLMarkupsNode(newNode);
  d->activeMarkupTreeView->renameCurrentItem();
}

//-----------------------------------------------------------------------------
// Commands on the whole list.
//-----------------------------------------------------------------------------
#define MARKUPS_LIST_COMMAND(slot, call)                 \
  void qTarnelMarkupsModuleWidget::slot()                \
  {                                                      \
    Q_D(qTarnelMarkupsModuleWidget);                     \
    vtkTarnelMarkupsLogic* logic = this->markupsLogic(); \
    vtkKSDLMarkupsNode* node = d->MarkupsNode;           \
    if (!node || !logic)                                 \
    {                                                    \
      return;                                            \
    }                                                    \
    call;                                                \
  }

// Each line defines one slot that does nothing without a current node or a logic. The second
// argument is pasted in as code: it may hold several statements split by semicolons, and its
// commas have to be inside parentheses. Switching visibility on or off also sets the visibility of
// the list as a whole, so that shown points are not hidden by it; the toggle leaves that to the
// logic.
MARKUPS_LIST_COMMAND(onVisibilityOnAllControlPointsInListPushButtonClicked,
                     logic->SetAllControlPointsVisibility(node, true);
                     node->SetDisplayVisibility(1))
MARKUPS_LIST_COMMAND(onVisibilityOffAllControlPointsInListPushButtonClicked,
                     logic->SetAllControlPointsVisibility(node, false);
                     node->SetDisplayVisibility(0))
MARKUPS_LIST_COMMAND(onVisibilityAllControlPointsInListToggled, logic->ToggleAllControlPointsVisibility(node))
MARKUPS_LIST_COMMAND(onLockAllControlPointsInListPushButtonClicked, logic->SetAllControlPointsLocked(node, true))
MARKUPS_LIST_COMMAND(onUnlockAllControlPointsInListPushButtonClicked, logic->SetAllControlPointsLocked(node, false))
MARKUPS_LIST_COMMAND(onLockAllControlPointsInListToggled, logic->ToggleAllControlPointsLocked(node))
MARKUPS_LIST_COMMAND(onSelectAllControlPointsInListPushButtonClicked, logic->SetAllControlPointsSelected(node, true))
MARKUPS_LIST_COMMAND(onDeselectAllControlPointsInListPushButtonClicked, logic->SetAllControlPointsSelected(node, false))
MARKUPS_LIST_COMMAND(onSelectedAllControlPointsInListToggled, logic->ToggleAllControlPointsSelected(node))
MARKUPS_LIST_COMMAND(onRenameAllWithCurrentNameFormatPushButtonClicked,
  logic->RenameAllControlPointsFromCurrentFormat(node))

void qTarnelMarkupsModuleWidget::onListVisibleInvisiblePushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  // The new state is derived from the list as a whole, and the points are set to match, so mixed
  // points become uniform after one click.
  const bool visible = !node->GetDisplayVisibility();
  node->SetDisplayVisibility(visible);
  // Without a logic the list's own visibility has changed nevertheless.
  if (vtkTarnelMarkupsLogic* logic = this->markupsLogic())
  {
    logic->SetAllControlPointsVisibility(node, visible);
  }
}

void qTarnelMarkupsModuleWidget::onListLockedUnlockedPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!d->MarkupsNode)
  {
    return;
  }
  // This is the lock of the whole list, kept apart from the locks of single points that the menu
  // commands set.
  d->MarkupsNode->SetLocked(!d->MarkupsNode->GetLocked());
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onFixedNumberOfControlPointsPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!d->MarkupsNode)
  {
    return;
  }
  // Flips the flag; updateWidgetFromKSDL() then enables or disables the delete buttons to match.
  d->MarkupsNode->SetFixedNumberOfControlPoints(!d->MarkupsNode->GetFixedNumberOfControlPoints());
  vtkKSDLInteractionNode* interaction = d->interactionNode();
  // Place mode ends on either change of the flag, since placing adds points and makes no sense
  // once their number is fixed. Other modes are left as they are.
  if (interaction && interaction->GetCurrentInteractionMode() == vtkKSDLInteractionNode::Place)
  {
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  }
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onNameFormatLineEditTextEdited(const QString& text)
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (d->MarkupsNode)
  {
    // Sets the format only. Applying it to the points that exist is a separate command,
    // onRenameAllWithCurrentNameFormatPushButtonClicked().
    d->MarkupsNode->SetControlPointLabelFormat(text.toStdString());
  }
}

void qTarnelMarkupsModuleWidget::onResetNameFormatToDefaultPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node || !scene)
  {
    return;
  }
  // The scene's default node for this class has priority, as it carries defaults set for this
  // scene. Where there is none, a newly created node supplies the format of the class.
  vtkKSDLMarkupsNode* source = vtkKSDLMarkupsNode::SafeDownCast(scene->GetDefaultNodeByClass(node->GetClassName()));
  vtkSmartPointer<vtkKSDLNode> created;
  if (!source)
  {
    // The smart pointer takes over the reference and releases the node at the end of the method;
    // source merely points at it, so created has to live as long.
    created.TakeReference(scene->CreateNodeByClass(node->GetClassName()));
    source = vtkKSDLMarkupsNode::SafeDownCast(created);
  }
  if (!source)
  {
    qCritical() << Q_FUNC_INFO << " failed: invalid default markups node";
    return;
  }
  node->SetControlPointLabelFormat(source->GetControlPointLabelFormat());
}

//-----------------------------------------------------------------------------
// Following the tree, the tool bar, the selection node and the scene.
//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onActiveMarkupItemChanged(vtkIdType)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // The tree can report changes while the panel is hidden, for example as it is filled, and these
  // must not change the active list.
  if (!this->isEntered())
  {
    return;
  }
  this->onActiveMarkupKSDLNodeChanged(d->activeMarkupTreeView->currentNode());
}

// Both the tree and the tool bar report here, so a choice in one reaches the other through the
// selection and updateToolBar().
void qTarnelMarkupsModuleWidget::onActiveMarkupKSDLNodeChanged(vtkKSDLNode* markupsNode)
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!this->isEntered())
  {
    return;
  }
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(markupsNode);
  // Something other than a markups node, such as a folder in the tree, empties the panel and
  // disables its sections but leaves the active list as it is.
  if (markups)
  {
    d->setSelectionNodeActivePlaceNode(markups);
  }
  this->enableMarkupTableButtons(markups != nullptr);
  this->setKSDLMarkupsNode(markups);
}

void qTarnelMarkupsModuleWidget::onActiveMarkupKSDLNodeAdded(vtkKSDLNode* markupsNode)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // The order counts: the list first gets a display node, then becomes active, and only then is
  // place mode switched on, so that the first click goes to the new list.
  if (vtkTarnelMarkupsLogic* logic = this->markupsLogic())
  {
    logic->AddNewDisplayNodeForMarkupsNode(markupsNode);
  }
  d->setSelectionNodeActivePlaceNode(markupsNode);
  d->setPlaceModeEnabled(true);
}

void qTarnelMarkupsModuleWidget::onSelectionNodeActivePlaceNodeIDChanged()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* active = vtkKSDLMarkupsNode::SafeDownCast(d->selectionNodeActivePlaceNode());
  // An active node of another type gives null here, and the panel shows no list while that node is
  // being placed.
  this->setKSDLMarkupsNode(active);
}

void qTarnelMarkupsModuleWidget::onNodeAddedEvent(vtkObject*, vtkObject* node)
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node);
  // During batch processing the tree is not moved from node to node; the end of the batch chooses
  // one.
  if (!scene || scene->IsBatchProcessing() || !markups)
  {
    return;
  }
  // Signals are not blocked here, so the tree's change continues to onActiveMarkupItemChanged(),
  // which makes the new node active.
  d->activeMarkupTreeView->setCurrentNode(markups);
}

void qTarnelMarkupsModuleWidget::onNodeRemovedEvent(vtkObject*, vtkObject*) {}

void qTarnelMarkupsModuleWidget::onKSDLSceneEndImportEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onKSDLSceneEndRestoreEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onKSDLSceneEndBatchProcessEvent()
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Catches up on what was skipped during the batch: the node is chosen anew from the selection
  // node and the widgets are refreshed.
  if (!this->ksdlScene())
  {
    return;
  }
  d->setKSDLMarkupsNodeFromSelectionNode();
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onKSDLSceneEndCloseEvent()
{
  vtkKSDLScene* scene = this->ksdlScene();
  // If a batch is still running, the handler for its end does this work.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  // The nodes of the closed scene are gone, so the panel must let go of the one it showed.
  this->setKSDLMarkupsNode(nullptr);
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onActiveMarkupsNodeModifiedEvent()
{
  this->updateWidgetFromKSDL();
}

// Refreshes as little as the event allows. Dragging a point sends many of these events, and
// rebuilding the table for each would be slow.
void qTarnelMarkupsModuleWidget::onActiveMarkupsNodePointModifiedEvent(vtkObject* caller, void* callData)
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!caller)
  {
    return;
  }
  const int* index = static_cast<const int*>(callData);
  // No index or a negative one means that the change is not tied to a single point, so all rows
  // are updated.
  if (!index || *index < 0)
  {
    this->updateRows();
    return;
  }
  this->updateRow(*index);
  vtkKSDLMarkupsNode* node = this->ksdlMarkupsNode();
  // Lets the current row follow the point being placed, in the jump modes other than the first.
  // The last condition avoids setting the same row again at each movement of the mouse.
  if (d->jumpModeComboBox->currentIndex() != 0 && node &&
      node->GetNthControlPointPositionStatus(*index) == vtkKSDLMarkupsNode::PositionPreview &&
      d->activeMarkupTableWidget->currentRow() != *index)
  {
    d->activeMarkupTableWidget->setCurrentCell(*index, 0);
  }
}

void qTarnelMarkupsModuleWidget::onActiveMarkupsNodePointAddedEvent()
{
  Q_D(qTarnelMarkupsModuleWidget);
  QTableWidget* table = d->activeMarkupTableWidget;
  // The row is added before the general refresh, so the row count matches the number of points and
  // no full rebuild is needed. If the table had a row for the point already, the counts differ and
  // updateWidgetFromKSDL() calls updateRows().
  const int row = table->rowCount();
  table->insertRow(row);
  this->updateRow(row);
  // In the first jump mode the new point becomes the current row here; in the others that happens
  // while its preview moves.
  if (d->jumpModeComboBox->currentIndex() == 0)
  {
    table->setCurrentCell(row, 0);
  }
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onActiveMarkupsNodePointRemovedEvent(vtkObject* caller, void* callData)
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!caller)
  {
    return;
  }
  const int* index = static_cast<const int*>(callData);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  // The node's modified event comes first and may have rebuilt the table
  // already: a row is removed only while the table still has it.
  if (index && *index >= 0 && node && *index < d->activeMarkupTableWidget->rowCount() &&
      d->activeMarkupTableWidget->rowCount() == node->GetNumberOfControlPoints() + 1)
  {
    // With 5 rows, 4 points left and index 2, row 2 is taken out and the rest stays untouched. A
    // table that has 4 rows already goes to the full refresh below.
    d->activeMarkupTableWidget->removeRow(*index);
    return;
  }
  this->updateWidgetFromKSDL();
  this->updateRows();
}

void qTarnelMarkupsModuleWidget::onActiveMarkupsNodeDisplayModifiedEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelMarkupsModuleWidget::onActiveMarkupsNodeTransformModifiedEvent()
{
  this->updateWidgetFromKSDL();
  // A transform moves points without changing their number, so the rows have to be updated
  // explicitly.
  this->updateRows();
}

void qTarnelMarkupsModuleWidget::onPKeyActivated()
{
  // Sends a left-button release to whichever widget is under the mouse pointer. Nothing is sent if
  // the pointer is outside the application's windows.
  const QPoint global = QCursor::pos();
  QWidget* widget = QApplication::widgetAt(global);
  if (!widget)
  {
    return;
  }
  const QPoint local = widget->mapFromGlobal(global);
  // Position is given in the widget's own coordinates and in global ones. The held-buttons
  // argument is empty, as a release event describes the state after the button went up.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent() delivers at once and does not take the event over, so one on the stack is fine;
  // postEvent() would need it on the heap.
  QApplication::sendEvent(widget, &release);
}

void qTarnelMarkupsModuleWidget::onColorLegendCollapsibleGroupBoxToggled(bool toggled)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Closing the section neither deletes nor hides a legend.
  if (!toggled)
  {
    return;
  }
  vtkKSDLMarkupsDisplayNode* display = d->markupsDisplayWidget->ksdlMarkupsDisplayNode();
  if (!display)
  {
    return;
  }
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(display);
  // The legend node is made when the section is first opened. Later openings find it and keep its
  // settings.
  if (!legend)
  {
    vtkTarnelMarkupsLogic* logic = this->markupsLogic();
    vtkKSDLApplicationLogic* appLogic = logic ? logic->GetKSDLApplicationLogic() : nullptr;
    if (appLogic)
    {
      // Held back so that the views do not briefly draw the legend between its creation and being
      // hidden.
      appLogic->PauseRender();
    }
    legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(display);
    if (legend)
    {
      // Opening the section is not a request to see the legend; the user switches it on in the
      // widget.
      legend->SetVisibility(0);
    }
    if (appLogic)
    {
      // Has to match the pause above, so it runs even when no legend could be made.
      appLogic->ResumeRender();
    }
  }
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
}

//-----------------------------------------------------------------------------
// Measurements.
//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::observeMeasurementsInCurrentMarkupsNode()
{
  // Can be called again for the same node, as it is when the collection changes: measurements
  // already observed are skipped.
  Q_D(qTarnelMarkupsModuleWidget);
  if (!d->MarkupsNode)
  {
    return;
  }
  vtkCollection* measurements = d->MarkupsNode->GetMeasurements();
  for (int i = 0; i < measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(measurements->GetItemAsObject(i));
    // Without this test a second connection would run the slot twice for one change.
    if (measurement &&
        !this->qvtkIsConnected(measurement, vtkCommand::ModifiedEvent, this, SLOT(onMeasurementModified(vtkObject*))))
    {
      this->qvtkConnect(measurement, vtkCommand::ModifiedEvent, this, SLOT(onMeasurementModified(vtkObject*)));
    }
  }
}

void qTarnelMarkupsModuleWidget::unobserveMeasurementsInCurrentMarkupsNode()
{
  // Works on d->MarkupsNode, so it has to run before that member is given another node.
  Q_D(qTarnelMarkupsModuleWidget);
  if (!d->MarkupsNode)
  {
    return;
  }
  vtkCollection* measurements = d->MarkupsNode->GetMeasurements();
  for (int i = 0; i < measurements->GetNumberOfItems(); ++i)
  {
    if (vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(measurements->GetItemAsObject(i)))
    {
      this->qvtkDisconnect(measurement, vtkCommand::ModifiedEvent, this, SLOT(onMeasurementModified(vtkObject*)));
    }
  }
}

void qTarnelMarkupsModuleWidget::updateMeasurementsDescriptionLabel()
{
  Q_D(qTarnelMarkupsModuleWidget);
  // One line per measurement that is enabled and has a value, or a fixed text when there is none
  // to show.
  if (!d->MarkupsNode)
  {
    d->measurementsLabel->setText(tr("No measurement"));
    return;
  }
  QString text;
  vtkCollection* measurements = d->MarkupsNode->GetMeasurements();
  const int count = measurements->GetNumberOfItems();
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(measurements->GetItemAsObject(i));
    if (!measurement || !measurement->GetEnabled() || !measurement->GetValueDefined())
    {
      continue;
    }
    text += QString::fromUtf8(measurement->GetName()) + ": ";
    // A failed computation shows its reason in place of a value that would not be meaningful.
    text += measurement->GetLastComputationResult() == vtkKSDLMeasurement::OK
              ? QString::fromStdString(d->MarkupsNode->GetMeasurementValueAsDisplayString(measurement))
              : QString::fromUtf8(measurement->GetLastComputationResultAsString());
    if (i != count - 1)
    {
      text += "\n";
    }
  }
  d->measurementsLabel->setText(text.isEmpty() ? tr("No measurement") : text);
}

void qTarnelMarkupsModuleWidget::populateMeasurementSettingsTable()
{
  // Rebuilds the rows from the current node's measurements. Column 0 holds the name as an item and
  // column 1 a check box as a cell widget.
  Q_D(qTarnelMarkupsModuleWidget);
  QTableWidget* table = d->measurementSettingsTableWidget;
  // This removes the header labels along with the items, which is why they are set again below.
  table->clear();
  vtkCollection* measurements = d->MarkupsNode ? d->MarkupsNode->GetMeasurements() : nullptr;
  d->MeasurementSettingsCollapsibleGroupBox->setVisible(measurements && measurements->GetNumberOfItems() > 0);
  if (!measurements)
  {
    table->setRowCount(0);
    return;
  }
  table->setHorizontalHeaderLabels(QStringList() << tr("Name") << tr("Enabled"));
  table->setRowCount(measurements->GetNumberOfItems());
  for (int i = 0; i < measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(measurements->GetItemAsObject(i));
    if (!measurement)
    {
      continue;
    }
    const QString name = QString::fromUtf8(measurement->GetName());
    table->setItem(i, 0, new QTableWidgetItem(name));
    QCheckBox* enabled = new QCheckBox;
    // Set before the connection, so filling the table does not enable or disable measurements.
    enabled->setChecked(measurement->GetEnabled());
    // The name is what ties the box to its measurement: the toggled slot gets no row and reads
    // this property from the sender.
    enabled->setProperty("name", name);
    QObject::connect(enabled, SIGNAL(toggled(bool)), this, SLOT(onMeasurementEnabledCheckboxToggled(bool)));
    table->setCellWidget(i, 1, enabled);
    table->setRowHeight(i, enabled->sizeHint().height());
  }
}

void qTarnelMarkupsModuleWidget::onMeasurementsCollectionModified()
{
  // New measurements are observed before the table is rebuilt, so a change right after is not
  // missed.
  this->observeMeasurementsInCurrentMarkupsNode();
  this->populateMeasurementSettingsTable();
}

void qTarnelMarkupsModuleWidget::onMeasurementModified(vtkObject* caller)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // The text is refreshed for each change, while the check boxes below need the measurement that
  // sent it.
  this->updateMeasurementsDescriptionLabel();
  vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(caller);
  if (!measurement)
  {
    return;
  }
  const QString name = QString::fromUtf8(measurement->GetName());
  // The rows are found by name, so a measurement without one cannot be matched to its check box.
  if (name.isEmpty())
  {
    qWarning() << Q_FUNC_INFO << ": Cannot update settings UI for modified measurement because it has an empty name";
    return;
  }
  QTableWidget* table = d->measurementSettingsTableWidget;
  // Just column 0 has items, so the search does not hit other columns. If several rows carry the
  // same name, each of them is updated.
  for (QTableWidgetItem* item : table->findItems(name, Qt::MatchExactly))
  {
    if (QCheckBox* box = qobject_cast<QCheckBox*>(table->cellWidget(item->row(), 1)))
    {
      // toggled() comes only if the state really changes, and the slot then passes on the value
      // the measurement already has.
      box->setChecked(measurement->GetEnabled());
    }
  }
}

void qTarnelMarkupsModuleWidget::onMeasurementEnabledCheckboxToggled(bool on)
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!d->MarkupsNode)
  {
    return;
  }
  // sender() is null when the slot is called directly instead of through a signal; the name is
  // then empty.
  const QString name = this->sender() ? this->sender()->property("name").toString() : QString();
  vtkCollection* measurements = d->MarkupsNode->GetMeasurements();
  for (int i = 0; i < measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(measurements->GetItemAsObject(i));
    // There is no early exit, so measurements that share a name are switched together.
    if (measurement && QString::fromUtf8(measurement->GetName()) == name)
    {
      measurement->SetEnabled(on);
    }
  }
}

//-----------------------------------------------------------------------------
// Export to and import from tables.
//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateImportExportWidgets()
{
  // Fits the labels, tool tip and enabled states to the chosen operation and table. It is
  // connected to both choices and is called once at set-up.
  Q_D(qTarnelMarkupsModuleWidget);
  const bool exporting = d->tableExportRadioButton->isChecked();
  if (exporting)
  {
    d->exportImportTableLabel->setText(tr("Output table:"));
    d->exportImportPushButton->setText(tr("Export"));
    d->exportImportPushButton->setToolTip(tr("Export control points coordinates and properties to table."));
  }
  else
  {
    d->exportImportTableLabel->setText(tr("Input table:"));
    d->exportImportPushButton->setText(tr("Import"));
    d->exportImportPushButton->setToolTip(
      tr("Import control points coordinates and properties from table node.\nTable column names: label, r, a, s, (or "
         "l, p, s), defined, selected, visible, locked, description."));
  }
  // The coordinate system can be chosen for export only; on import the column names tell which one
  // the table uses.
  d->rasExportRadioButton->setEnabled(exporting);
  d->lpsExportRadioButton->setEnabled(exporting);
  // Without a table there is nothing to read from or write to.
  d->exportImportPushButton->setEnabled(d->exportedImportedNodeComboBox->currentNode() != nullptr);
}

void qTarnelMarkupsModuleWidget::onImportExportApply()
{
  Q_D(qTarnelMarkupsModuleWidget);
  if (!this->markupsLogic())
  {
    return;
  }
  // Override cursors form a stack, so the restore below has to run once for this call; a return
  // added in between would leave the busy cursor on.
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  vtkKSDLTableNode* table = vtkKSDLTableNode::SafeDownCast(d->exportedImportedNodeComboBox->currentNode());
  if (d->tableExportRadioButton->isChecked())
  {
    // The last argument is 1 when the LPS button is checked and 0 for RAS.
    vtkTarnelMarkupsLogic::ExportControlPointsToTable(d->MarkupsNode, table,
      d->lpsExportRadioButton->isChecked() ? 1 : 0);
  }
  else
  {
    vtkTarnelMarkupsLogic::ImportControlPointsFromTable(d->MarkupsNode, table, 0, -1);
  }
  QApplication::restoreOverrideCursor();
}

//-----------------------------------------------------------------------------
// Older names.
//-----------------------------------------------------------------------------
#define MARKUPS_DEPRECATED_SLOT(older, newer)                                                               \
  void qTarnelMarkupsModuleWidget::older()                                                                  \
  {                                                                                                         \
    qWarning("qTarnelMarkupsModuleWidget::" #older " method is deprecated, please use " #newer " instead"); \
    this->newer();                                                                                          \
  }

// Each line defines a slot under its old name that warns and then calls the new one, so scripts
// and connections using the old name get the same behaviour. The names appear in the warning
// because the macro turns its arguments into text.
MARKUPS_DEPRECATED_SLOT(onVisibilityOnAllMarkupsInListPushButtonClicked,
  onVisibilityOnAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onVisibilityOffAllMarkupsInListPushButtonClicked,
  onVisibilityOffAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onVisibilityAllMarkupsInListToggled, onVisibilityAllControlPointsInListToggled)
MARKUPS_DEPRECATED_SLOT(onLockAllMarkupsInListPushButtonClicked, onLockAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onUnlockAllMarkupsInListPushButtonClicked, onUnlockAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onLockAllMarkupsInListToggled, onLockAllControlPointsInListToggled)
MARKUPS_DEPRECATED_SLOT(onSelectAllMarkupsInListPushButtonClicked, onSelectAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onDeselectAllMarkupsInListPushButtonClicked, onDeselectAllControlPointsInListPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onSelectedAllMarkupsInListToggled, onSelectedAllControlPointsInListToggled)
MARKUPS_DEPRECATED_SLOT(onAddMarkupPushButtonClicked, onAddControlPointPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onMoveMarkupUpPushButtonClicked, onMoveControlPointUpPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onMoveMarkupDownPushButtonClicked, onMoveControlPointDownPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onRestoreMarkupPushButtonClicked, onRestoreControlPointPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onResetMarkupPushButtonClicked, onResetControlPointPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onUnsetMarkupPushButtonClicked, onUnsetControlPointPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onMissingMarkupPushButtonClicked, onMissingControlPointPushButtonClicked)
MARKUPS_DEPRECATED_SLOT(onDeleteAllMarkupsInListPushButtonClicked, onDeleteAllControlPointsInListPushButtonClicked)

void qTarnelMarkupsModuleWidget::onDeleteMarkupPushButtonClicked(bool confirm)
{
  // Written out instead of using the macro, which has no way to pass the confirm argument on.
  qWarning("qTarnelMarkupsModuleWidget::onDeleteMarkupPushButtonClicked method is deprecated, please use "
           "onDeleteControlPointPushButtonClicked instead");
  this->onDeleteControlPointPushButtonClicked(confirm);
}
