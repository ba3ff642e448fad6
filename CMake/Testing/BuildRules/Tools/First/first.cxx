// Returns the constant 1, the same value as lower().
int firstTool()
{
  return 1;
}
