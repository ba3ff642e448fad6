#ifndef ctkTransferFunctionGradientItem_h
#define ctkTransferFunctionGradientItem_h

#include "ctkTransferFunctionItem.h"

#include <QLinearGradient>

/// \brief Fills its rectangle with the colours of a colour transfer
/// function, from its minimum position (left) to its maximum (right).
class CTKWIDGETS_EXPORT ctkTransferFunctionGradientItem : public ctkTransferFunctionItem
{
  Q_OBJECT

public:
  explicit ctkTransferFunctionGradientItem(QGraphicsItem* parent = nullptr);
  ctkTransferFunctionGradientItem(ctkTransferFunction* transferFunction, QGraphicsItem* parent = nullptr);
  ~ctkTransferFunctionGradientItem() override;

  /// The gradient painted (stops at the control points).
  QLinearGradient gradient() const;

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;
};

#endif
