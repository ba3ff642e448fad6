// Returns the constant 2 directly, without calling lower().
int upper()
{
  return 2;
}
