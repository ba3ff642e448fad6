#ifndef qKSDLColorTableView_h
#define qKSDLColorTableView_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <QTableView>

class qKSDLColorModel;
class qKSDLSortFilterColorProxyModel;
class vtkKSDLColorNode;
class vtkKSDLNode;

/// \brief The table of the entries of one colour node (swatch, opacity, name,
/// terminology), editable for colour nodes of the user type and read-only for
/// built-in ones.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qKSDLColorTableView : public QTableView
{
  Q_OBJECT
  Q_PROPERTY(bool showOnlyNamedColors READ showOnlyNamedColors WRITE setShowOnlyNamedColors STORED true DESIGNABLE true)
public:
  typedef QTableView Superclass;
  explicit qKSDLColorTableView(QWidget* parent = nullptr);
  ~qKSDLColorTableView() override;

  Q_INVOKABLE vtkKSDLColorNode* ksdlColorNode() const;
  Q_INVOKABLE qKSDLColorModel* colorModel() const;
  Q_INVOKABLE qKSDLSortFilterColorProxyModel* sortFilterProxyModel() const;

  bool showOnlyNamedColors() const;

  /// Row of the entry named \a colorName; -1 without a node, for an absent
  /// name or for an entry the filter hides.
  Q_INVOKABLE int rowFromColorName(const QString& colorName) const;
  /// Row of entry \a colorIndex; -1 without a node, for an absent entry or
  /// for an entry the filter hides.
  Q_INVOKABLE int rowFromColorIndex(int colorIndex) const;

public Q_SLOTS:
  void setKSDLColorNode(vtkKSDLColorNode* colorNode);
  /// A node that is not a colour node empties the view.
  void setKSDLColorNode(vtkKSDLNode* colorNode);
  void setShowOnlyNamedColors(bool on);

private:
  qKSDLColorModel* ColorModel;
  qKSDLSortFilterColorProxyModel* ProxyModel;
  Q_DISABLE_COPY(qKSDLColorTableView);
};

#endif
