#ifndef ctkLayoutManager_p_h
#define ctkLayoutManager_p_h

// Internal to CTKWidgets: the private part of the layout managers.

#include "ctkLayoutManager.h"

#include <QDomElement>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QWidget>

class ctkLayoutManagerPrivate
{
  Q_DECLARE_PUBLIC(ctkLayoutManager);

protected:
  ctkLayoutManager* const q_ptr;

public:
  explicit ctkLayoutManagerPrivate(ctkLayoutManager& object);
  virtual ~ctkLayoutManagerPrivate();
  virtual void init();

  /// The widget to lay an item out in (a container for a layout).
  QWidget* widgetOf(QLayoutItem* item, QWidget* parent);
  void clearViewport(QWidget* viewport);

  QPointer<QWidget> Viewport;
  QMap<QString, QPointer<QWidget>> Viewports;
  QDomDocument Layout;
  int Spacing = 0;
  /// Views placed by the current layout, with their elements.
  QList<QPair<QDomElement, QPointer<QWidget>>> PlacedViews;
  /// Containers made by the current layout (deleted with it).
  QList<QPointer<QWidget>> Containers;
  QSet<QString> UsedViewports;
  /// The viewport being built.
  QPointer<QWidget> CurrentViewport;
};

#endif
