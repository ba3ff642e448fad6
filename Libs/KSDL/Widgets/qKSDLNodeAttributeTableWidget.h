#ifndef qKSDLNodeAttributeTableWidget_h
#define qKSDLNodeAttributeTableWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

#include <ctkVTKObject.h>

class vtkKSDLNode;
class qKSDLNodeAttributeTableView;
class qKSDLNodeAttributeTableWidgetPrivate;

/// \brief Panel with the attribute table of a node (with Add and Remove
/// buttons) and the node's full description.
class QKSDLWIDGETS_EXPORT qKSDLNodeAttributeTableWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef QWidget Superclass;
  explicit qKSDLNodeAttributeTableWidget(QWidget* parent = nullptr);
  ~qKSDLNodeAttributeTableWidget() override;

  vtkKSDLNode* ksdlNode() const;
  qKSDLNodeAttributeTableView* tableView() const;
  /// The description shown under "Properties" (for callers and tests).
  QString propertiesText() const;
  bool propertiesVisible() const;

public Q_SLOTS:
  void setKSDLNode(vtkKSDLNode* node);
  void updateWidgetFromKSDL();

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qKSDLNodeAttributeTableWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLNodeAttributeTableWidget);
  Q_DISABLE_COPY(qKSDLNodeAttributeTableWidget);
};

#endif
