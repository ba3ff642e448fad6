/*
 * Keeps the properties of a reader or writer together with a stored valid flag, which can lag
 * behind isValid() until updateValid() runs again.
 */
#include "qTarnelIOOptions.h"
#include "qTarnelIOOptions_p.h"

qTarnelIOOptions::qTarnelIOOptions()
  : d_ptr(new qTarnelIOOptionsPrivate)
{
}

// Takes ownership of pimpl; null is replaced by a plain private part.
qTarnelIOOptions::qTarnelIOOptions(qTarnelIOOptionsPrivate* pimpl)
  : d_ptr(pimpl ? pimpl : new qTarnelIOOptionsPrivate)
{
}

qTarnelIOOptions::~qTarnelIOOptions() = default;

bool qTarnelIOOptions::isValid() const
{
  Q_D(const qTarnelIOOptions);
  return !d->Properties.isEmpty();
}

void qTarnelIOOptions::updateValid()
{
  Q_D(qTarnelIOOptions);
  d->Valid = this->isValid();
}

const qTarnelIO::IOProperties& qTarnelIOOptions::properties() const
{
  Q_D(const qTarnelIOOptions);
  return d->Properties;
}

bool qTarnelIOOptions::validFlag() const
{
  Q_D(const qTarnelIOOptions);
  return d->Valid;
}
