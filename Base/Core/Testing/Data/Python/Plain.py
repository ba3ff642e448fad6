# A scripted module without reader or writer classes.
value = 1
