/*
 * Switches an empty widget between two stored size policies, so a layout can hand it spare space
 * or take it back. setActive() picks the policy and both slots beside it forward there, while the
 * policy setters store their value and apply it only if it belongs to the current state.
 */
#include "ctkDynamicSpacer.h"

class ctkDynamicSpacerPrivate
{
public:
  bool Active = false;
  QSizePolicy ActiveSizePolicy = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  QSizePolicy InactiveSizePolicy = QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
};

ctkDynamicSpacer::ctkDynamicSpacer(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDynamicSpacerPrivate)
{
  Q_D(ctkDynamicSpacer);
  // Matches Active = false, so the widget starts with the fixed policy until setActive(true) is
  // called.
  setSizePolicy(d->InactiveSizePolicy);
}

ctkDynamicSpacer::~ctkDynamicSpacer() = default;

bool ctkDynamicSpacer::isActive() const
{
  Q_D(const ctkDynamicSpacer);
  return d->Active;
}

void ctkDynamicSpacer::activate(bool enable)
{
  setActive(enable);
}

void ctkDynamicSpacer::setActive(bool enable)
{
  Q_D(ctkDynamicSpacer);
  d->Active = enable;
  setSizePolicy(enable ? d->ActiveSizePolicy : d->InactiveSizePolicy);
}

void ctkDynamicSpacer::setInactive(bool inactive)
{
  this->setActive(!inactive);
}

QSizePolicy ctkDynamicSpacer::activeSizePolicy() const
{
  Q_D(const ctkDynamicSpacer);
  return d->ActiveSizePolicy;
}

void ctkDynamicSpacer::setActiveSizePolicy(QSizePolicy newActiveSizePolicy)
{
  Q_D(ctkDynamicSpacer);
  d->ActiveSizePolicy = newActiveSizePolicy;
  // While inactive the new policy is only stored; the next setActive(true) applies it.
  if (d->Active)
  {
    setSizePolicy(d->ActiveSizePolicy);
  }
}

QSizePolicy ctkDynamicSpacer::inactiveSizePolicy() const
{
  Q_D(const ctkDynamicSpacer);
  return d->InactiveSizePolicy;
}

void ctkDynamicSpacer::setInactiveSizePolicy(QSizePolicy newInactiveSizePolicy)
{
  Q_D(ctkDynamicSpacer);
  d->InactiveSizePolicy = newInactiveSizePolicy;
  if (!d->Active)
  {
    setSizePolicy(d->InactiveSizePolicy);
  }
}
