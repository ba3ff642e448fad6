#ifndef qKSDLSortFilterHierarchyProxyModel_h
#define qKSDLSortFilterHierarchyProxyModel_h

#include "qKSDLSortFilterProxyModel.h"

/// \brief Node proxy with one more rule: a rejected hierarchy node that has
/// an associated node is only provisionally rejected.
class QKSDLWIDGETS_EXPORT qKSDLSortFilterHierarchyProxyModel : public qKSDLSortFilterProxyModel
{
  Q_OBJECT
public:
  typedef qKSDLSortFilterProxyModel Superclass;
  explicit qKSDLSortFilterHierarchyProxyModel(QObject* parent = nullptr);
  ~qKSDLSortFilterHierarchyProxyModel() override;

  /// The rule, reachable for callers and tests.
  int nodeAcceptance(vtkKSDLNode* node) const { return this->filterAcceptsNode(node); }

protected:
  NodeAcceptance filterAcceptsNode(vtkKSDLNode* node) const override;

private:
  Q_DISABLE_COPY(qKSDLSortFilterHierarchyProxyModel);
};

#endif
