#ifndef ctkTransferFunctionScene_h
#define ctkTransferFunctionScene_h

#include "ctkWidgetsExport.h"

#include <QGraphicsScene>

class ctkTransferFunctionItem;

/// \brief The scene of a ctkTransferFunctionView: its transfer-function
/// items cover the whole scene rectangle, stacked in the order added (the
/// first drawn below). They are fitted when the scene rectangle changes and
/// by fitItems() (the view calls it when shown or resized).
class CTKWIDGETS_EXPORT ctkTransferFunctionScene : public QGraphicsScene
{
  Q_OBJECT

public:
  explicit ctkTransferFunctionScene(QObject* parent = nullptr);
  ~ctkTransferFunctionScene() override;

  /// The transfer-function items of the scene, in the order added.
  QList<ctkTransferFunctionItem*> transferFunctionItems() const;

public Q_SLOTS:
  /// Gives every transfer-function item the scene rectangle and its place
  /// in the stack.
  void fitItems();
};

#endif
