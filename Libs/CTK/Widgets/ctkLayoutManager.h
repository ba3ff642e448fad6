#ifndef ctkLayoutManager_h
#define ctkLayoutManager_h

#include "ctkWidgetsExport.h"

#include <QDomDocument>
#include <QObject>
#include <QScopedPointer>

class QLayoutItem;
class QWidget;
class ctkLayoutManagerPrivate;

/// \brief Lays views out in a viewport widget from an XML description.
///
/// The description's root element is laid out in the main viewport
/// (setViewport()); a root "viewports" element instead holds "viewport"
/// elements, each with a "name" (empty or "main": the main viewport) and one
/// child element laid out in that viewport. Secondary viewport widgets are
/// asked for once by name (createViewport()); onViewportUsageChanged() is
/// called when a layout starts or stops using one.
///
/// Elements:
/// - "layout": attribute "type" = "horizontal" (default), "vertical",
///   "grid" or "tab"; "split" = "true" puts the items in a splitter
///   (horizontal/vertical only). Its children are "item" elements.
/// - "item": holds one element; attributes "row", "column", "rowspan",
///   "colspan" (grid), "splitSize" (splitter), "name" (tab title) and
///   "multiple" = "true" (the element gives several views, placed in turn).
/// - any other element is a view, asked of viewFromXML() / viewsFromXML().
class CTKWIDGETS_EXPORT ctkLayoutManager : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

public:
  explicit ctkLayoutManager(QObject* parent = nullptr);
  explicit ctkLayoutManager(QWidget* viewport, QObject* parent = nullptr);
  ~ctkLayoutManager() override;

  /// The main viewport (not owned).
  void setViewport(QWidget* widget);
  Q_INVOKABLE QWidget* viewport() const;
  /// A secondary viewport made by createViewport(), null when none yet.
  Q_INVOKABLE QWidget* viewport(const QString& name) const;
  /// Names of the secondary viewports made so far.
  QStringList viewportNames() const;
  /// True when the current layout places views in the named viewport
  /// (an empty name is the main viewport).
  bool isViewportUsedInLayout(const QString& name) const;

  QDomDocument layout() const;
  int spacing() const;
  void setSpacing(int spacing);

  /// Every view placed by the current layout, in placement order.
  QList<QWidget*> viewsInLayout() const;

  /// Lays the current description out again.
  void refresh();

protected:
  ctkLayoutManager(ctkLayoutManagerPrivate* pimpl, QWidget* viewport, QObject* parent);

  /// The widget of a secondary viewport; the base makes none.
  virtual QWidget* createViewport(const QDomElement& viewportElement, const QString& viewportName);
  /// The main viewport changed: the layout is laid out again.
  virtual void onViewportChanged();
  /// A viewport started or stopped being used (isViewportUsedInLayout()).
  virtual void onViewportUsageChanged(const QString& viewportName);
  /// Removes the current layout and builds the description's.
  virtual void setupLayout();
  /// Builds element into the viewport named viewportName.
  virtual void setupViewport(const QDomElement& layoutElement, const QString& viewportName);

public:
  /// Replaces the description; nothing happens when it is the same text.
  virtual void setLayout(const QDomDocument& newLayout);

protected:
  /// The layout item of an element: a layout or a view.
  virtual QLayoutItem* processElement(QDomElement element);
  virtual QLayoutItem* processLayoutElement(QDomElement layoutElement);
  /// The empty container of a "layout" element (a layout, or a widget item
  /// holding a splitter or a tab widget).
  virtual QLayoutItem* layoutFromXML(QDomElement layoutElement);
  virtual void addChildItemToLayout(QDomElement itemElement, QLayoutItem* childItem, QLayoutItem* layoutItem);
  /// A view has been placed; the base shows it.
  virtual void setupView(QDomElement viewElement, QWidget* view);
  /// The view of a view element; the base makes none.
  virtual QWidget* viewFromXML(QDomElement viewElement);
  virtual QList<QWidget*> viewsFromXML(QDomElement viewElement);

public Q_SLOTS:
  /// Removes the layout from every viewport; the views are kept (hidden).
  void clearLayout();

protected:
  QScopedPointer<ctkLayoutManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkLayoutManager)
  Q_DISABLE_COPY(ctkLayoutManager)
};

#endif
