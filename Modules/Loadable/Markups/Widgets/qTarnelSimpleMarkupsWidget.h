/*
 * Declares the panel widget and the column indices that outside code needs to address cells of its
 * table. Callers set a scene, choose a node with setCurrentNode() and listen to the signals, while
 * settings go through the properties. The protected slots are the targets of the selector, the
 * table and the node observers, and they lead back to updateWidget(). Child widgets and settings
 * are kept in a private object, so changes to them do not touch this header.
 */
#ifndef qTarnelSimpleMarkupsWidget_h
#define qTarnelSimpleMarkupsWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QColor>
#include <QScopedPointer>

// Forward declarations are enough, as these types are used here only through pointers.
class QTableWidget;
class QTableWidgetItem;
class qKSDLNodeComboBox;
class qTarnelMarkupsPlaceWidget;
class qTarnelSimpleMarkupsWidgetPrivate;
class vtkKSDLInteractionNode;
class vtkKSDLNode;

/// Columns of the control point table of qTarnelSimpleMarkupsWidget.
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_LABEL_COLUMN;
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_X_COLUMN;
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_Y_COLUMN;
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_Z_COLUMN;
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_STATE_COLUMN;
QTARNELMARKUPSMODULEWIDGETS_EXPORT extern const int CONTROL_POINT_COLUMNS;

/// \brief A point-list editor for module panels: a selector of point lists,
/// the place widget beside it and a table of the selected list's control
/// points (label, R, A, S and, when shown, the position status). Labels and
/// coordinates are edited in the table; a click on the status cycles it;
/// the context menu deletes, reorders and jumps to points.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qTarnelSimpleMarkupsWidget : public qTarnelWidget
{
  Q_OBJECT
  Q_PROPERTY(bool enterPlaceModeOnNodeChange READ enterPlaceModeOnNodeChange WRITE setEnterPlaceModeOnNodeChange)
  Q_PROPERTY(bool jumpToSliceEnabled READ jumpToSliceEnabled WRITE setJumpToSliceEnabled)
  Q_PROPERTY(bool nodeSelectorVisible READ nodeSelectorVisible WRITE setNodeSelectorVisible)
  Q_PROPERTY(bool optionsVisible READ optionsVisible WRITE setOptionsVisible)
  Q_PROPERTY(QColor nodeColor READ nodeColor WRITE setNodeColor)
  Q_PROPERTY(QColor defaultNodeColor READ defaultNodeColor WRITE setDefaultNodeColor)
  Q_PROPERTY(int viewGroup READ viewGroup WRITE setViewGroup)
  Q_PROPERTY(bool positionStatusColumnVisible READ positionStatusColumnVisible WRITE setPositionStatusColumnVisible)

public:
  typedef qTarnelWidget Superclass;
  // Builds the whole interface at once; the table gets its rows when a node with points is
  // selected.
  explicit qTarnelSimpleMarkupsWidget(QWidget* parent = nullptr);
  // Defined in the .cxx, where the private class is complete, because QScopedPointer has to delete
  // it there.
  ~qTarnelSimpleMarkupsWidget() override;

  /// The selector's current node.
  Q_INVOKABLE vtkKSDLNode* currentNode() const;
  /// Deprecated: currentNode().
  Q_INVOKABLE vtkKSDLNode* getCurrentNode();
  Q_INVOKABLE vtkKSDLInteractionNode* interactionNode() const;
  // The widgets returned here and below stay owned by this widget, so callers must not delete
  // them.
  Q_INVOKABLE QTableWidget* tableWidget() const;
  Q_INVOKABLE qTarnelMarkupsPlaceWidget* markupsPlaceWidget() const;
  Q_INVOKABLE qKSDLNodeComboBox* markupsSelectorComboBox() const;

  bool enterPlaceModeOnNodeChange() const;
  bool jumpToSliceEnabled() const;
  bool nodeSelectorVisible() const;
  bool optionsVisible() const;
  QColor nodeColor() const;
  QColor defaultNodeColor() const;
  int viewGroup() const;
  bool positionStatusColumnVisible() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  // Emits both node signals when the node differs from the observed one.
  void setCurrentNode(vtkKSDLNode* currentNode);
  void setNodeBaseName(const QString& newNodeBaseName);
  void setInteractionNode(vtkKSDLInteractionNode* interactionNode);
  void setEnterPlaceModeOnNodeChange(bool enter);
  void setJumpToSliceEnabled(bool enable);
  void setNodeSelectorVisible(bool visible);
  void setOptionsVisible(bool visible);
  void setNodeColor(QColor color);
  void setDefaultNodeColor(QColor color);
  void setViewGroup(int viewGroup);
  void setPositionStatusColumnVisible(bool visible);
  // The index counts from 0 and is both row and point number. A value outside the table, such as
  // -1, clears the selection.
  void highlightNthControlPoint(int n);
  void highlightNthFiducial(int n);
  void activate();
  void placeActive(bool place);

Q_SIGNALS:
  // Sent together with the fiducial signal below, in this order, so a handler connected to both
  // runs twice for one change.
  void markupsNodeChanged();
  void markupsFiducialNodeChanged();
  // The argument is the table row, which is also the index of the control point.
  void currentMarkupsControlPointSelectionChanged(int markupIndex);
  void currentMarkupsFiducialSelectionChanged(int markupIndex);
  void activeMarkupsPlaceModeChanged(bool enabled);
  void activeMarkupsFiducialPlaceModeChanged(bool enabled);
  // Emitted at the end of each updateWidget() call, also when the table was emptied.
  void updateFinished();

protected Q_SLOTS:
  void onMarkupsNodeChanged();
  void onMarkupsNodeAdded(vtkKSDLNode* node);
  void onMarkupsControlPointsTableContextMenu(const QPoint& position);
  void onMarkupsControlPointEdited(int row, int column);
  void onMarkupsControlPointSelected(int row, int column);
  void onMarkupsControlPointClicked(QTableWidgetItem* item);
  // Copies from the node to the table and does not write point data, so repeated calls leave the
  // list unchanged.
  void updateWidget();
  void onPointAdded();

protected:
  virtual void setup();
  QScopedPointer<qTarnelSimpleMarkupsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSimpleMarkupsWidget);
  Q_DISABLE_COPY(qTarnelSimpleMarkupsWidget);
};

#endif
