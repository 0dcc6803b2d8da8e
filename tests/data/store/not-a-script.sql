SELECT 1;
[Verze 1]
