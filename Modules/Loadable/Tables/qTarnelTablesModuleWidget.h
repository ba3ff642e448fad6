#ifndef qTarnelTablesModuleWidget_h
#define qTarnelTablesModuleWidget_h

#include "qTarnelTablesModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelTablesModuleWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief Panel of the Tables module: pick a table, view and edit its
/// cells, lock it, copy and paste cells, add and delete rows and columns,
/// lock the header row or column, plot selected columns, and edit the
/// properties of the selected columns and the defaults of new columns.
class QTARNELTABLESMODULE_EXPORT qTarnelTablesModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelTablesModuleWidget(QWidget* parent = nullptr);
  ~qTarnelTablesModuleWidget() override;

  /// Selects a table node (true); any other node is refused (false).
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void setCurrentTableNode(vtkKSDLNode* node);

protected Q_SLOTS:
  void onNodeSelected(vtkKSDLNode* node);
  void onKSDLTableNodeModified(vtkObject* caller = nullptr);
  void onLockTableButtonClicked();

protected:
  void setup() override;

  QScopedPointer<qTarnelTablesModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTablesModuleWidget);
  Q_DISABLE_COPY(qTarnelTablesModuleWidget);
};

#endif
