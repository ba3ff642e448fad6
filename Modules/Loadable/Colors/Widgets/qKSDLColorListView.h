#ifndef qKSDLColorListView_h
#define qKSDLColorListView_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <QListView>

class qKSDLColorModel;
class qKSDLSortFilterColorProxyModel;
class vtkKSDLColorNode;
class vtkKSDLNode;

/// \brief A list of the entries of one colour node (swatch and name per
/// item) that reports the current entry as colour index, colour and name.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qKSDLColorListView : public QListView
{
  Q_OBJECT
  Q_PROPERTY(bool showOnlyNamedColors READ showOnlyNamedColors WRITE setShowOnlyNamedColors)
public:
  typedef QListView Superclass;
  explicit qKSDLColorListView(QWidget* parent = nullptr);
  ~qKSDLColorListView() override;

  qKSDLColorModel* colorModel() const;
  qKSDLSortFilterColorProxyModel* sortFilterProxyModel() const;
  vtkKSDLColorNode* ksdlColorNode() const;
  bool showOnlyNamedColors() const;

Q_SIGNALS:
  void colorSelected(int index);
  void colorSelected(QColor color);
  void colorSelected(QString name);

public Q_SLOTS:
  void setKSDLColorNode(vtkKSDLColorNode* colorNode);
  void setKSDLColorNode(vtkKSDLNode* colorNode);
  void setShowOnlyNamedColors(bool on);

protected Q_SLOTS:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  qKSDLColorModel* ColorModel;
  qKSDLSortFilterColorProxyModel* ProxyModel;
  Q_DISABLE_COPY(qKSDLColorListView);
};

#endif
