#ifndef qTarnelTableColumnPropertiesWidget_h
#define qTarnelTableColumnPropertiesWidget_h

#include "qTarnelTablesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>
#include <QStringList>

class qKSDLTableView;
class qTarnelTableColumnPropertiesWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLTableNode;

/// \brief Edits the column properties of a table node (data type, null
/// value, title, description, unit label) and shows the component count and
/// names of multi-component columns.
///
/// One or several columns are edited at once: a field shows a value only
/// where all of them agree, and an edit is written to all of them. The
/// columns are given by name or follow the selection of a table view.
class QTARNELTABLESMODULEWIDGETS_EXPORT qTarnelTableColumnPropertiesWidget : public qTarnelWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool columnNameVisible READ columnNameVisible WRITE setColumnNameVisible)
  Q_PROPERTY(bool confirmTypeChange READ confirmTypeChange WRITE setConfirmTypeChange)

public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelTableColumnPropertiesWidget(QWidget* parent = nullptr);
  ~qTarnelTableColumnPropertiesWidget() override;

  Q_INVOKABLE vtkKSDLTableNode* ksdlTableNode() const;
  Q_INVOKABLE QStringList ksdlTableColumnNames() const;

  bool columnNameVisible() const;
  bool confirmTypeChange() const;

  /// Follows the selection of \a tableView (null: follows none).
  Q_INVOKABLE void setSelectionFromKSDLTableView(qKSDLTableView* tableView);

  /// The property's value where all listed columns agree, else empty.
  Q_INVOKABLE QString columnProperty(QString propertyName) const;
  /// Writes the property to every listed column.
  Q_INVOKABLE void setColumnProperty(QString propertyName, QString propertyValue);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setKSDLTableNode(vtkKSDLTableNode* tableNode);
  /// Any node that is not a table node counts as none.
  void setKSDLTableNode(vtkKSDLNode* tableNode);
  void setKSDLTableColumnName(const QString& selectedColumn);
  void setKSDLTableColumnNames(const QStringList& selectedColumns);
  void setColumnNameVisible(bool visible);
  void setConfirmTypeChange(bool confirm);

protected Q_SLOTS:
  void tableViewSelectionChanged();
  void onDataTypeChanged(const QString& type);
  void onPropertyChanged(const QString& text);
  void onApplyTypeChange();
  void onCancelTypeChange();
  void updateWidget();

protected:
  QScopedPointer<qTarnelTableColumnPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTableColumnPropertiesWidget);
  Q_DISABLE_COPY(qTarnelTableColumnPropertiesWidget);
};

#endif
