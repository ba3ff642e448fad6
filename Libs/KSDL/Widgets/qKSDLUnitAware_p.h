#ifndef qKSDLUnitAware_p_h
#define qKSDLUnitAware_p_h

//  This file is not part of the public interface of the library.

#include <ctkLinearValueProxy.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>

#include <vtkWeakPointer.h>

#include <QPointer>
#include <QString>

/// \brief State shared by the unit-aware value widgets (qKSDLSpinBox,
/// qKSDLSliderWidget) and the application of a unit node to them.
///
/// The flag values are those of the widgets' UnitAwareProperty enums.
class qKSDLUnitAwarePrivate
{
public:
  enum Flag
  {
    Prefix = 0x01,
    Suffix = 0x02,
    Precision = 0x04,
    MinimumValue = 0x08,
    MaximumValue = 0x10,
    Scaling = 0x20
  };

  explicit qKSDLUnitAwarePrivate(int flags)
    : Flags(flags)
  {
  }

  /// The selection node of \a scene ("vtkKSDLSelectionNodeSingleton"), or null.
  static vtkKSDLSelectionNode* selectionNodeOf(vtkKSDLScene* scene)
  {
    return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
  }

  /// Stores \a scene and moves the widget's observation of the selection
  /// node's unit-modified event (to its updateWidgetFromUnitNode slot) to the
  /// new scene's selection node. False (nothing done) when \a scene is the
  /// scene already held.
  template <class Widget>
  bool setScene(Widget* widget, vtkKSDLScene* scene)
  {
    if (scene == this->Scene)
    {
      return false;
    }
    this->Scene = scene;
    vtkKSDLSelectionNode* selectionNode = selectionNodeOf(scene);
    widget->qvtkReconnect(this->SelectionNode, selectionNode, vtkKSDLSelectionNode::UnitModifiedEvent, widget,
      SLOT(updateWidgetFromUnitNode()));
    this->SelectionNode = selectionNode;
    return true;
  }

  /// The unit node the selection node names for the quantity, or null.
  vtkKSDLUnitNode* unitNode() const
  {
    if (!this->Scene || !this->SelectionNode)
    {
      return nullptr;
    }
    const char* unitID = this->SelectionNode->GetUnitNodeID(this->Quantity.toUtf8().constData());
    return unitID ? vtkKSDLUnitNode::SafeDownCast(this->Scene->GetNodeByID(unitID)) : nullptr;
  }

  /// Applies the flagged properties of \a unit to \a widget, in this order:
  /// precision (decimals and \a singleStep), prefix, suffix, minimum,
  /// maximum, scaling (the owned proxy with the unit's display offset and
  /// coefficient). Properties not followed are left as they are.
  template <class Widget>
  void applyUnit(Widget* widget, vtkKSDLUnitNode* unit, double singleStep)
  {
    if (this->Flags & Precision)
    {
      widget->setDecimals(unit->GetPrecision());
      widget->setSingleStep(singleStep);
    }
    if (this->Flags & Prefix)
    {
      widget->setPrefix(QString::fromUtf8(unit->GetPrefix() ? unit->GetPrefix() : ""));
    }
    if (this->Flags & Suffix)
    {
      widget->setSuffix(QString::fromUtf8(unit->GetSuffix() ? unit->GetSuffix() : ""));
    }
    if (this->Flags & MinimumValue)
    {
      widget->setMinimum(unit->GetMinimumValue());
    }
    if (this->Flags & MaximumValue)
    {
      widget->setMaximum(unit->GetMaximumValue());
    }
    if (this->Flags & Scaling)
    {
      this->Proxy->setOffset(unit->GetDisplayOffset());
      widget->setValueProxy(this->Proxy);
      this->Proxy->setCoefficient(unit->GetDisplayCoefficient());
    }
    // Nothing applied is undone: without Scaling an installed proxy stays.
  }

  QString Quantity;
  vtkWeakPointer<vtkKSDLScene> Scene;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  int Flags = 0;
  /// Owned by the widget (a child of it).
  QPointer<ctkLinearValueProxy> Proxy;
};

#endif
