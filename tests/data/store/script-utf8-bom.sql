[Verze 2]
Popis=Přidání sloupce "Výrobce"

SQL=ALTER TABLE Konstrukce ADD Vyrobce TEXT
[Verze 3]
SQL=UPDATE Konstrukce SET Poznamka='požární'
