# Tipy programu Vellicor česky, ukazuje je Nápověda / Tipy (Ctrl+T) a jednou při spuštění.
# Jeden odstavec je jeden tip; řádky láme okno samo. Text v UTF-8.

F5 otevře pokladní knihu, F6 bankovní účet, F7 splatnosti a F8 list
kreditní karty.

Opuštěním řádku se zápis zaúčtuje: Vellicor jej zařadí podle data a
přepočítá průběžný zůstatek.

Datum pište jako 5.12.2003 nebo 05.12.2003, rok vždy celý.

Částky pište s tečkou před haléři, například 12.50, bez oddělovačů
tisíců a bez značky měny.

PgDn a PgUp listují po 21 zápisech: poslední řádek stránky je prvním
řádkem další stránky.

Ctrl+S uloží všechny čtyři listy do jednoho souboru. Verze před
uložením zůstane vedle něj jako NAME.vcd~.

Ctrl+K otevře kalkulačku. Když stojí kurzor v buňce s částkou, Enter
vloží výsledek do této buňky.

Kalkulačka počítá přesně v desítkové soustavě: 0.1 + 0.2 je 0.30 a
200 + 10% je 220.

V kalkulačce M+ přičte výsledek do paměti, M- jej odečte, MR vyvolá
paměť a MC ji vymaže.

Ctrl+X vyjme zápis pod kurzorem, Ctrl+C jej zkopíruje a Ctrl+V vloží,
do stejného listu nebo do jiného.

Ctrl+D smaže zápis pod kurzorem.

Ctrl+Z vrátí poslední změnu zápisů, znovu a znovu, a Ctrl+U ji
zopakuje. I smazaný zápis se vrátí na své místo.

Ctrl+P vytiskne zobrazený list: sestava jde do souboru printer.prn a
do tiskové fronty.

F9, F10, F11 a Ctrl+Y ukážou zůstatek pokladní knihy po dnech, týdnech,
měsících a letech.

F1 otevře příručku. Šipky, PgUp a PgDn jí listují, Escape ji zavře.

F3 vypíše soubory aktuální složky.

F4 otevře příkazový řádek v terminálu, ze kterého jste Vellicor
spustili; příkazem exit se vrátíte.

F2 ukáže soubor nastavení Vellic.cfg. Změňte slovo jazyka na English,
Espanol nebo Cesky a restartujte klávesou Ctrl+R.

Alt a červené písmeno názvu nabídky otevře tuto nabídku; Escape ji
opět zavře.

V každém dialogu je OK Alt+O a Zrušit Alt+C; i Escape ruší.

Alt+Enter přepne okno na celou obrazovku a zpět.

Ctrl+Q ukončí Vellicor. Jsou-li neuložené změny, nejprve se zeptá:
Uložit je uloží, Zahodit je zahodí, Zrušit se vrátí k práci.

Ctrl+E otevře osobní formulář pro vaše jméno a adresu.

vellicor-tool export FILE.vcd zapíše vaše data jako JSON, CSV nebo
účetní deník pro jiné programy.

Ctrl+T ukáže tyto tipy znovu. Přepínač v tomto okně vypne nebo zapne
tip při spuštění.
