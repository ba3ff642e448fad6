/*
 * Declares the editable table of names and values for one inspected node at a time. The panel in
 * qKSDLNodeAttributeTableWidget.cxx hands it the node through setInspectedNode() and wires its two
 * buttons to addAttribute() and removeSelectedAttributes(). The widget's own data sit behind
 * d_ptr, so forward declarations are enough here.
 */
#ifndef qKSDLNodeAttributeTableView_h
#define qKSDLNodeAttributeTableView_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

#include <ctkVTKObject.h>

class QItemSelectionModel;
class QTableWidgetItem;
class vtkKSDLNode;
class qKSDLNodeAttributeTableViewPrivate;

/// \brief Two-column table (name, value) of the attributes of one node;
/// edits go to the node at once.
class QKSDLWIDGETS_EXPORT qKSDLNodeAttributeTableView : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef QWidget Superclass;
  explicit qKSDLNodeAttributeTableView(QWidget* parent = nullptr);
  // Defined out of line: QScopedPointer deletes the private object there, and that type is still
  // incomplete in this header.
  ~qKSDLNodeAttributeTableView() override;

  void setInspectedNode(vtkKSDLNode* node);
  vtkKSDLNode* inspectedNode() const;

  int attributeCount() const;
  QStringList attributes() const;
  QString attributeValue(const QString& attributeName) const;
  QItemSelectionModel* selectionModel() const;
  void selectItemRange(int topRow, int leftColumn, int bottomRow, int rightColumn);

  /// The text of the last name-clash message (for callers and tests).
  QString lastMessage() const;

public Q_SLOTS:
  // Takes no argument, so a button's clicked() signal can drive it directly.
  void addAttribute();
  void removeSelectedAttributes();
  void setAttribute(const QString& attributeName, const QString& attributeValue);
  void renameAttribute(const QString& oldName, const QString& newName);

protected Q_SLOTS:
  void populateAttributeTable();
  void onAttributeChanged(QTableWidgetItem* changedItem);
  void showMessage();
  void onInspectedNodeDeleted();

protected:
  QString generateNewAttributeName() const;
  QTableWidgetItem* findAttributeNameItem(const QString& attributeName) const;

  QScopedPointer<qKSDLNodeAttributeTableViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLNodeAttributeTableView);
  Q_DISABLE_COPY(qKSDLNodeAttributeTableView);
};

#endif
