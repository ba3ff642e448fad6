#ifndef qKSDLSimpleColorTableView_h
#define qKSDLSimpleColorTableView_h

#include "qTarnelTerminologiesModuleWidgetsExport.h"

#include <QTableView>

class qKSDLColorModel;
class qKSDLSortFilterColorProxyModel;
class vtkKSDLColorNode;
class vtkKSDLNode;

/// \brief A read-only table of the entries of one colour node (colour,
/// name, terminology) for picking one entry by colour index.
class Q_TARNEL_MODULE_TERMINOLOGIES_WIDGETS_EXPORT qKSDLSimpleColorTableView : public QTableView
{
  Q_OBJECT
public:
  typedef QTableView Superclass;
  explicit qKSDLSimpleColorTableView(QWidget* parent = nullptr);
  ~qKSDLSimpleColorTableView() override;

  Q_INVOKABLE vtkKSDLColorNode* ksdlColorNode() const;
  Q_INVOKABLE qKSDLColorModel* colorModel() const;
  Q_INVOKABLE qKSDLSortFilterColorProxyModel* sortFilterProxyModel() const;
  /// Colour index of the current row; -1 when there is none.
  Q_INVOKABLE int selectedColorIndex() const;

public Q_SLOTS:
  void setKSDLColorNode(vtkKSDLColorNode* colorNode);
  /// A node that is not a colour node empties the view.
  void setKSDLColorNode(vtkKSDLNode* colorNode);
  /// Selects the row of \a colorIndex and scrolls to it; false (logged) when
  /// there is no colour node or no such entry.
  bool selectColorByIndex(int colorIndex);

private:
  qKSDLColorModel* ColorModel;
  qKSDLSortFilterColorProxyModel* ProxyModel;
  Q_DISABLE_COPY(qKSDLSimpleColorTableView);
};

#endif
