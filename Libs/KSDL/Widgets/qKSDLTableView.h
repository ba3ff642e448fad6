#ifndef qKSDLTableView_h
#define qKSDLTableView_h

#include "qKSDLWidgetsExport.h"

#include <QTableView>

class QSortFilterProxyModel;
class qKSDLTableModel;
class qKSDLTableViewPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLTableNode;
class vtkKSDLTableViewNode;

/// \brief Shows one table node of the scene through a qKSDLTableModel.
///
/// Blocks of cells are copied and pasted through the system clipboard;
/// rows and columns are appended and deleted; the first row or column is
/// used as header; the table can be viewed transposed; selected columns
/// become a plot in the scene's plot view. The view may follow a table view
/// node, which names the table to show.
class QKSDLWIDGETS_EXPORT qKSDLTableView : public QTableView
{
  Q_OBJECT
  Q_PROPERTY(bool transposed READ transposed WRITE setTransposed)
  Q_PROPERTY(bool firstRowLocked READ firstRowLocked WRITE setFirstRowLocked)
  Q_PROPERTY(bool firstColumnLocked READ firstColumnLocked WRITE setFirstColumnLocked)

public:
  typedef QTableView Superclass;
  explicit qKSDLTableView(QWidget* parent = nullptr);
  ~qKSDLTableView() override;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE vtkKSDLTableViewNode* ksdlTableViewNode() const;
  Q_INVOKABLE vtkKSDLTableNode* ksdlTableNode() const;
  Q_INVOKABLE qKSDLTableModel* tableModel() const;
  Q_INVOKABLE QSortFilterProxyModel* sortFilterProxyModel() const;

  bool transposed() const;
  /// The header switches of the table node as seen on screen (a transposed
  /// view swaps them).
  bool firstRowLocked() const;
  bool firstColumnLocked() const;

  /// The table column of every selected cell, each once, in first-seen order.
  QList<int> selectedKSDLTableColumnIndices() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLTableViewNode(vtkKSDLTableViewNode* newTableViewNode);
  void setKSDLTableNode(vtkKSDLTableNode* tableNode);
  void setKSDLTableNode(vtkKSDLNode* tableNode);
  void setTransposed(bool transposed);
  void setFirstRowLocked(bool locked);
  void setFirstColumnLocked(bool locked);
  void copySelection();
  void pasteSelection();
  void plotSelection();
  /// Appended at the end (a transposed view appends a table column).
  void insertRow();
  void insertColumn();
  void deleteRow();
  void deleteColumn();

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);
  void selectionChanged();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

  QScopedPointer<qKSDLTableViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTableView)
  Q_DISABLE_COPY(qKSDLTableView)
};

#endif
