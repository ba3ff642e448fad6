#ifndef qTarnelMarkupsModuleWidget_p_h
#define qTarnelMarkupsModuleWidget_p_h

//  This file is not part of the public interface of the module.

// The private part of qTarnelMarkupsModuleWidget, shared by its source files
// (the control point table has its own).

#include "qTarnelMarkupsModuleWidget.h"
#include "ui_qTarnelMarkupsModule.h"

#include <qKSDLMarkupsToolBar.h>

#include <vtkKSDLMarkupsNode.h>
#include <vtkWeakPointer.h>

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QButtonGroup;
class QMenu;
class qKSDLMarkupsAbstractOptionsWidget;
class vtkKSDLInteractionNode;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLNode;
class vtkKSDLSelectionNode;

namespace
{
enum Columns
{
  SelectedColumn = 0,
  LockedColumn = 1,
  VisibleColumn = 2,
  NameColumn = 3,
  DescriptionColumn = 4,
  RColumn = 5,
  AColumn = 6,
  SColumn = 7,
  PositionColumn = 8
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModuleWidgetPrivate : public Ui_qTarnelMarkupsModule
{
  Q_DECLARE_PUBLIC(qTarnelMarkupsModuleWidget);

public:
  qTarnelMarkupsModuleWidgetPrivate(qTarnelMarkupsModuleWidget& object);
  void setupUi(qTarnelMarkupsModuleWidget* widget);
  /// The drop-down menus of the buttons that set a flag on all points.
  void setupAllPointsMenus();
  /// Cut, copy and paste of points, with their shortcuts, on their buttons.
  void setupClipboardActions();
  /// The columns of the control point table, their headers and widths.
  void setupControlPointTable();
  /// The measurement settings, the export/import section and the colour
  /// legend section.
  void setupImportExport();
  void createMarkupsPushButtons();
  void updateMarkupsOptionsWidgets();
  void placeMarkupsOptionsWidgets();
  int numberOfColumns() const { return this->columnLabels.size(); }
  vtkKSDLMarkupsDisplayNode* markupsDisplayNode();
  void setKSDLMarkupsNodeFromSelectionNode();
  vtkKSDLSelectionNode* selectionNode();
  vtkKSDLNode* selectionNodeActivePlaceNode();
  void setSelectionNodeActivePlaceNode(vtkKSDLNode* activePlaceNode);
  void setPlaceModeEnabled(bool placeEnable);
  bool getPersistanceModeEnabled();
  qKSDLMarkupsToolBar* toolBar();
  vtkKSDLInteractionNode* interactionNode();
  /// The rows of the highlighted cells (whole rows), ascending.
  QList<int> highlightedRows() const;
  /// Runs \a action on the current node for each highlighted row, last row
  /// first (so that removing one keeps the others' indices); nothing without
  /// a node or a highlighted cell.
  void forEachHighlightedRow(const std::function<void(vtkKSDLMarkupsNode*, int)>& action);

  qTarnelMarkupsModuleWidget* q_ptr;
  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  unsigned int createMarkupsButtonsColumns = 0;
  QList<qKSDLMarkupsAbstractOptionsWidget*> MarkupsOptionsWidgets;
  QStringList columnLabels;
  QPixmap LockIcon;
  QPixmap UnlockIcon;
  QPixmap VisibleIcon;
  QPixmap InvisibleIcon;
  QMenu* visibilityMenu = nullptr;
  QMenu* selectedMenu = nullptr;
  QMenu* lockMenu = nullptr;
  QAction* cutAction = nullptr;
  QAction* copyAction = nullptr;
  QAction* pasteAction = nullptr;
  QButtonGroup* importExportOperationButtonGroup = nullptr;
  QButtonGroup* importExportCoordinateSystemButtonGroup = nullptr;
  bool ToolBarConnected = false;
  /// The module's markups tool bar, given by the module.
  QPointer<qKSDLMarkupsToolBar> ToolBar;
};

#endif
