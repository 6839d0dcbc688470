VELLICOR CONTABILIDAD PERSONAL - MANUAL DEL USUARIO
===================================================

Use las flechas, PgUp y PgDn o la barra de desplazamiento para leer
este manual. OK o Escape lo cierran.


1. QUÉ HACE VELLICOR
--------------------

Vellicor lleva las cuentas de dinero de un hogar en cuatro hojas:

  Libro de caja       el dinero en efectivo que paga y que recibe, con
                      un saldo corriente
  Cuenta bancaria     los apuntes de su cuenta bancaria, numerados, con
                      el saldo después de cada apunte
  Tarjeta de crédito  los gastos con una tarjeta de crédito, dispuestos
                      como el libro de caja
  Vencimientos        los pagos que vencen, ordenados por su fecha de
                      vencimiento, con un total corriente

Las cuatro hojas se guardan juntas en un archivo de datos (NOMBRE.vcd).
A partir del libro de caja Vellicor dibuja la evolución del saldo por
día, semana, mes o año, e imprime la cuenta bancaria, el libro de caja,
la hoja de la tarjeta, los vencimientos y la evolución del saldo como
informes de texto.


2. INICIO Y FIN
---------------

Inicie el programa con ./run en la carpeta de las fuentes, o inicie
build/vellicor desde la carpeta donde deben estar sus archivos de datos.
Vellicor lee y escribe estos archivos en la carpeta actual:

  Vellic.cfg    sus datos personales, ajustes de pantalla, idioma
  NOMBRE.vcd    sus archivos de datos (y NOMBRE.vcd~, vea el capítulo 8)
  printer.prn   el último informe impreso
  errors.log    mensajes sobre problemas, para cuando algo sale
                mal

Los textos de los menús (language.dat), este manual (manual.es) y las
imágenes se toman primero de la carpeta actual, después de la carpeta
que indica la variable de entorno VELLICOR_DATA_DIR y después de la
carpeta de datos que se construyó con el programa.

Opciones de la orden vellicor:

  --scale N       dibuja la pantalla de 640 x 480 N veces ampliada
  --fullscreen    empieza en pantalla completa (Alt+Enter la cambia)
  --script FILE   toma teclas y acciones del ratón primero de FILE
  --headless      sin ventana (para pruebas; necesita --script)
  --version       muestra la versión; --help muestra las opciones

Tras el inicio verá la imagen de Vellicor. Elija una hoja del menú
Hojas para empezar a trabajar.

Para terminar, elija Archivo > Salir (Ctrl+Q) o cierre la ventana.
Cuando una hoja tiene cambios sin guardar, Vellicor pregunta si desea
guardarlos:

  Sí        guardar primero (se le pide un nombre si no hay ninguno)
  No        terminar sin guardar
  Cancelar  volver al trabajo

La comprobación abarca todas las hojas, también la de la tarjeta.


3. MENUS Y TECLAS
-----------------

Abra un menú pulsando su título o con Alt y la letra roja del título;
Escape lo cierra de nuevo. Pulse un elemento, o pulse su tecla en
cualquier momento - el menú no tiene que estar abierto. Las teclas
están junto a los elementos.

Archivo                           Edición
  Nuevo          Ctrl+N             Deshacer      Ctrl+Z
  Abrir          Ctrl+O             Rehacer       Ctrl+U
  Guardar        Ctrl+S             Cortar        Ctrl+X
  Guardar como   F12                Copiar        Ctrl+C
  Importar       Ctrl+L             Pegar         Ctrl+V
  Exportar       Ctrl+W             Eliminar      Ctrl+D
  Imprimir       Ctrl+P             Buscar        Ctrl+F
  Salir          Ctrl+Q             Buscar más    Ctrl+G

Hojas                             Informes
  Libro de caja        F5           Resumen             Shift+F9
  Cuenta bancaria      F6           Saldo por días      F9
  Vencimientos         F7           Saldo por semanas   F10
  Tarjeta de crédito   F8           Saldo por meses     F11
                                    Saldo por años      Ctrl+Y
                                    Estadísticas        Shift+F10
                                    Nombres de códigos  Shift+F5

Utilidades                        Personal
  Explorador de archivos  F3        Agenda                Ctrl+B
  Calculadora        Ctrl+K         Datos y ajustes       F2
  Línea de comandos  F4             Formulario personal   Ctrl+E

Ayuda
  Ayuda          F1
  Consejos       Ctrl+T
  Reiniciar      Ctrl+R
  Acerca de      Ctrl+A

Los elementos que aún no están disponibles muestran un aviso breve;
ciérrelo con OK o Alt+O.

Los títulos ingleses se abren con Alt+F, Alt+E, Alt+S, Alt+R, Alt+T,
Alt+P y Alt+H. En los textos checos y españoles las letras rojas de los
títulos son otras; las teclas de los elementos son las mismas en los
tres idiomas.

En cada diálogo OK es Alt+O y Cancelar es Alt+C (las letras
subrayadas). En la pregunta de guardar Sí es Alt+Y y No es Alt+N
(checo: Alt+U y Alt+Z, español: Alt+S y Alt+N).


4. LAS HOJAS
------------

Cada hoja muestra 22 filas. Escriba en la celda del cursor; muévase con

  Tab, Enter      a la celda siguiente (al final de la fila: a la fila
                  siguiente)
  Shift+Tab       a la celda anterior
  Izquierda, Derecha  a la celda anterior o siguiente
  Arriba, Abajo   a la fila de encima o de debajo
  PgUp, PgDn      a la página anterior o siguiente
  Backspace       borra el último carácter de la celda
  Escape          devuelve a la fila lo que tenía antes de escribir en
                  ella (una fila nueva se vacía); no se apunta nada

La columna del saldo la rellena Vellicor; el cursor la salta
(en la tarjeta y en los vencimientos puede detenerse en ella mientras
no escribe en la fila).
Cuando deja una fila en la que ha escrito, la fila se apunta: Vellicor
la convierte en un apunte, ordena todos los apuntes por fecha y vuelve
a calcular los saldos. Deja una fila con Tab, Enter o Derecha tras su
última celda, Shift+Tab o Izquierda antes de su primera celda, o Arriba
o Abajo; en la cuenta bancaria también PgUp y PgDn apuntan la fila. Una
fila en la que aún escribe se apunta igual antes de Guardar, Guardar
como y la pregunta de guardar de Salir, Nuevo, Abrir y Reiniciar, así
que se guarda lo que ve.

El cursor nunca va más allá de la fila vacía bajo el último apunte,
pulse la tecla que pulse, en todas las hojas.

Tras apuntar una fila el cursor está donde lo envió su tecla, aunque la
fila se haya movido a una fecha anterior: Tab o Enter tras el final de
una fila nueva, o Abajo desde ella, le lleva a la fila vacía bajo los
apuntes, para que pueda escribir el siguiente apunte enseguida. Si fue
a un apunte existente (Arriba, o Abajo desde un apunte que editó), el
cursor queda en ese apunte dondequiera que lo haya puesto el orden.
Cuando deja la última fila de una página hacia abajo, se muestra la
página siguiente.

Una fila se apunta sólo cuando cada celda tiene un valor válido (vea
5.). Si alguna no lo tiene, un aviso dice qué columna está mal y qué
acepta; pulse OK (Alt+O) y el cursor estará en esa celda para que la
corrija, o pulse Escape para retirar la fila. Hasta entonces no se
apunta nada de la fila, y Guardar, Salir y las demás órdenes que
apuntan la fila escrita también la esperan.

Libro de caja (F5) y Tarjeta de crédito (F8) tienen las columnas

  Fecha        el día del pago, por ejemplo 5.12.2003
  Código       un número pequeño propio (0 a 255), por ejemplo para
               agrupar pagos; déjelo vacío si no lo necesita
  Ingreso      el dinero que entra
  Gasto        el dinero que sale
  Saldo        el saldo corriente tras la fila
  Descripción  un texto

Escriba un importe en Ingreso o en Gasto. Una fila con ambos apunta el
gasto.

Cuenta bancaria (F6) abre una ventana propia con las columnas

  N.º          el número del apunte (número de extracto o de cheque)
  Fecha        la fecha del apunte
  Descripción  un texto
  Retirada     el dinero sacado de la cuenta
  Depósito     el dinero ingresado en la cuenta
  Saldo        el saldo tras el apunte

Una fila con una retirada y un depósito apunta el depósito.

Vencimientos (F7) tiene las columnas

  Vence        el día en que vence el pago; las filas se ordenan por él
  Apuntado     el día en que se apuntó el pago
  Importe      el importe; escriba un signo menos para un pago que debe
  Saldo        el total corriente de los importes
  Descripción  un texto

Un vencimiento puede repetirse, pagarse en otra hoja y recordarle
cuándo vence: vea el capítulo 23.


5. ESCRIBIR FECHAS E IMPORTES
-----------------------------

Las fechas son día.mes.año: 5.12.2003 o 05.12.2003, también 5/12/2003
o 5-12-2003; año-mes-día (2003-12-05) también vale. Día y mes tienen
una o dos cifras. Escriba el año completo: 2003, no 03. Se aceptan los
años de 1970 a 9999 y sólo los días que tiene el mes: 31.2.2003 se
rechaza. Una fecha leída de un archivo se conserva tal como está
guardada, también una como 31.2.2003, mientras no cambie su celda.
Cada celda de fecha debe estar rellena.

Los importes son cifras con un punto o una coma antes de los céntimos:
12.50, 12,50, 1200, 0.99. Puede agrupar los miles con un espacio, un
apóstrofo o el punto o la coma que no es la marca decimal: 1 234.50,
1'234.50, 1,234.50 y 1.234,50 son todos 1234.50. Un solo punto o coma
seguido de exactamente tres cifras agrupa miles: 1,500 y 1.500 son
1500. Los importes de hasta 9 999 999.99 caben en las celdas. En los
vencimientos un signo menos marca un pago que debe; las demás hojas
tienen en su lugar una columna para el dinero que sale. Las letras,
los signos de moneda y otros signos se rechazan. Vellicor muestra cada
importe con dos decimales.

Un código es un número entero de 0 a 255, un número de cuenta bancaria
uno de 0 a 32767; deje la celda vacía para ninguno. Un código que tiene
nombre (vea 22. CODIGOS CON NOMBRE) muestra su nombre en gris junto al
número, y puede escribirse el nombre en lugar del número (vea 22.).


6. PAGINAR
----------

PgDn muestra la página siguiente y PgUp la anterior. Una página avanza
21 filas, así que la última fila de una página es la primera de la
siguiente y nunca pierde de vista dónde está. En la última página PgDn
no hace nada; en la primera página PgUp no hace nada.

Si pasa de página desde una fila en la que ha escrito pero que no ha
apuntado, la siguiente tecla le devuelve a esa fila con su texto, tal
como lo escribió, y el cursor en la celda que dejó, para que pueda
terminarla.


7. EL PORTAPAPELES
------------------

Edición > Cortar (Ctrl+X) saca de la hoja el apunte bajo el cursor y
lo guarda; Copiar (Ctrl+C) guarda una copia y deja el apunte. Pegar
(Ctrl+V) añade el apunte guardado a la hoja como un apunte más,
ordenado por su fecha; nunca sustituye el apunte bajo el cursor. El
cursor va luego a la fila vacía bajo los apuntes. El apunte guardado
se queda, así que puede pegarlo otra vez. Eliminar (Ctrl+D) quita el
apunte bajo el cursor (en la fila vacía sólo borra lo que escribió).

El portapapeles guarda un apunte. Puede pegar entre hojas: un apunte
pegado en los vencimientos recibe su fecha como fecha de vencimiento.
Una fila en la que escribe se apunta antes de pegar.

Una hoja guarda como máximo 32.767 apuntes. Una fila escrita o pegada
en una hoja llena no se apunta; un aviso lo dice y la fila queda en la
pantalla.

Las órdenes de edición funcionan en el libro de caja, la hoja de la
tarjeta y los vencimientos. En la ventana de la cuenta bancaria, edite
las filas directamente.


8. ARCHIVOS
-----------

Archivo > Nuevo (Ctrl+N) vacía todas las hojas. Archivo > Abrir
(Ctrl+O) muestra los archivos de datos de la carpeta actual; escriba el
nombre en el campo y pulse OK o Enter. Escape cancela. A un nombre sin
punto se le añade ".vcd". Un archivo que no es un archivo de datos de
Vellicor se rechaza y sus hojas quedan como estaban. El archivo se lee
en las hojas en lugar de lo que tenían. Tras Nuevo y Abrir se muestra
de nuevo la hoja en la que estaba (el libro de caja si no estaba en
ninguna).

Archivo > Guardar (Ctrl+S) escribe todas las hojas en el archivo
actual; la primera vez pide un nombre como Guardar como (F12). Cuando
Nuevo o Abrir encuentran cambios sin guardar, preguntan primero, como
Salir.

Cada guardado conserva la versión anterior de su archivo como
NOMBRE.vcd~; si el ordenador se para durante un guardado, su archivo
queda como estaba antes de ese guardado.

NOMBRE.vcd~ es el mismo nombre con una tilde añadida. Si alguna vez el
archivo más nuevo se daña, copie NOMBRE.vcd~ sobre NOMBRE.vcd para
recuperar el estado del guardado anterior.

Nada de lo que apuntó se pierde cuando el programa termina sin
guardar: un fallo, un corte de luz, un terminal cerrado o un programa
matado pierden como mucho la fila que escribía. Cada apunte que apunta,
cambia, elimina, corta o pega se escribe enseguida en un diario junto a
su archivo (.NOMBRE.vcd.journal; .unnamed.journal para un documento
sin nombre). Cuando vuelve a iniciar Vellicor, o abre ese archivo, le
dice cuántos cambios sin guardar encontró y desde cuándo:
  Restaurar  el archivo se lee y los cambios se hacen de nuevo; las
             hojas tienen entonces cambios sin guardar - guárdelos.
  Descartar  los cambios se apartan como .NOMBRE.vcd.journal~ hasta
             el siguiente guardado, por si los quiere después.
Un diario escrito para otra versión del archivo (cambiado desde
entonces por otro programa) nunca se aplica; se guarda con un nombre
propio con su hora (.NOMBRE.vcd.journal-AAAAMMDD-HHMMSS), que dice el
aviso y que ningún guardado elimina. vellicor-tool no escribe un
archivo cuyo diario tiene cambios: abra antes el archivo en Vellicor.
Cada guardado empieza el diario de nuevo; Nuevo, y Salir sin guardar,
lo eliminan. Cuando el diario no se puede escribir (un disco lleno, una
carpeta de solo lectura), un aviso lo dice una vez: hasta que guarde,
un fallo pierde sus cambios.

Utilidades > Explorador de archivos (F3) lista todos los archivos de la
carpeta actual.

Archivo > Importar (Ctrl+L) trae un extracto bancario a una hoja sin
volver a escribirlo. El diálogo de archivos lista todos los archivos de
la carpeta actual; escriba el nombre del extracto (OFX o QFX, CAMT.053
XML, QIF o CSV) y pulse Enter. El diálogo de importación muestra
entonces lo que haría la importación:
  botón de hoja   la hoja a la que van las filas (Alt+S recorre las
                  cuatro; empieza con la hoja mostrada, si no con la
                  cuenta bancaria)
  botón de reglas cómo escribe el banco sus archivos CSV (Alt+N recorre
                  "No rules" y los archivos *.rules de la carpeta
                  actual y de la carpeta del extracto)
  la lista        cada fila del extracto con su estado: nueva, repetida
                  (la hoja ya la tiene) o rechazada, con el motivo;
                  encima, cuántas hay de cada una
OK (Enter) apunta las filas nuevas en la hoja como un solo cambio y
muestra la hoja (Edición > Deshacer, Ctrl+Z, las retira todas a la
vez); Cancelar (Esc) no apunta nada. Una fila es repetida cuando la
hoja tiene un apunte con la referencia del banco, o si no uno de la
misma fecha, importe y texto; dos filas iguales de un día frente a un
apunte dan una repetida y una nueva. Así, importar un extracto otra
vez, o uno que se solapa con el último, apunta sólo lo nuevo. Un
archivo CSV sin reglas debe tener las columnas de la exportación CSV
de vellicor-tool; una fila rechazada ahí no apunta nada ("Mend the
refused rows first"). Los archivos de reglas se describen en
data/import-rules/README.md, con ejemplos. La referencia del banco de
cada apunte importado se guarda en el archivo de datos con su apunte.

Archivo > Exportar (Ctrl+W) escribe los apuntes en un archivo para
otros programas:
  botón de formato  JSON, CSV o Ledger (un diario para ledger y
                  hledger); Alt+F los recorre
  botón de hoja   las cuatro hojas o una (Alt+S); empieza con la hoja
                  mostrada. CSV escribe una hoja cada vez
  Nombre          empieza como el nombre del archivo de datos con la
                  terminación del formato (home.json, home-cash.csv);
                  escriba otro
OK escribe el archivo en un solo paso y le dice su nombre. Los bytes
son los que escribe vellicor-tool export a partir del archivo guardado.
Otro archivo de ese nombre sólo se sustituye si responde Sí (Enter lo
conserva); un archivo de datos (un nombre .vcd, o un archivo que lo
contiene) nunca se sobrescribe.


9. IMPRIMIR
-----------

Archivo > Imprimir (Ctrl+P) imprime la hoja en la que está: la cuenta
bancaria cuando su ventana está abierta, si no la hoja mostrada en la
ventana principal. Vellicor escribe el informe en printer.prn en la
carpeta actual y entrega ese archivo a la cola de impresión del sistema
(lp, o lpr).

Cada informe empieza con un encabezado: la hoja, el nombre del archivo
y las fechas de su primer y último apunte. El informe del libro de caja
lista cada apunte con su fecha, código, ingreso o gasto, el saldo
corriente y la descripción; el informe de la tarjeta tiene las mismas
columnas. El informe de la cuenta bancaria lista el número, la fecha,
la retirada o el depósito, el saldo y la descripción de cada apunte; el
informe de los vencimientos lista cada pago con su fecha de
vencimiento, la fecha en que se apuntó, el importe, el total corriente
y la descripción. Una línea Total termina cada informe.

La cola de impresión trabaja junto a Vellicor: usted sigue trabajando
mientras imprime, y una segunda impresión espera hasta que la primera
se ha entregado. Cuando no están instalados ni lp ni lpr, o la cola
falla, un aviso lo dice; el informe sigue en printer.prn (ábralo con
cualquier editor de texto) y errors.log dice qué salió mal.


10. EVOLUCION DEL SALDO
-----------------------

El menú Informes muestra cómo ha cambiado el saldo del libro de caja:

  Saldo por días     F9    una línea por cada día con apuntes
  Saldo por semanas  F10   una línea por semana
  Saldo por meses    F11   una línea por mes
  Saldo por años     Ctrl+Y una línea por año

Cada línea muestra la primera fecha del periodo, el total de sus
importes y el cambio frente al periodo anterior en por ciento. El
primer periodo muestra +100 (o -100 cuando su total no es mayor que
cero). Desplácese con las flechas y PgUp y PgDn; OK o Enter cierra la
ventana. El botón Gráfico (Alt+C) muestra los mismos periodos como un
gráfico (vea 22.); su botón Texto (Alt+T) devuelve las líneas.
Imprimir (Alt+P) imprime la evolución bajo el encabezado de una hoja
impresa.


11. DATOS PERSONALES E IDIOMA
-----------------------------

Personal > Datos y ajustes (F2) muestra todo el texto de Vellic.cfg:
sus datos personales, los ajustes de pantalla y la palabra del idioma.
Escriba al final del texto: Enter empieza una línea nueva, Tab escribe
un tabulador y Backspace borra el último carácter. Pulse OK para
escribirlo de vuelta; Cancelar o Escape deja el archivo como estaba.
Un archivo de ajustes es así (cada línea de datos empieza con un
tabulador):

  Personal Information {
          First Name = Jana;
          Last Name = Novak;
          Address = 12 Main Street;
          City = Springfield;
          Country = USA;
          Phone Number = 555 0100;
  }
  Display {
          driver = VGA;
          screen = 640x480;
          colors = 16;
          path = ;
  }
  English

La palabra del idioma es English (inglés), Cesky (checo) o Espanol
(español), con esta ortografía y mayúscula. Si el texto tiene más de
una, gana la primera de English, Cesky y Espanol, en ese orden. Sin
ninguna de ellas Vellicor habla inglés. Cada dato de la sección
Display termina con un punto y coma.

Los cambios del idioma y de la pantalla tienen efecto en el siguiente
inicio o tras Ayuda > Reiniciar.

Un archivo de datos guarda sus textos en la página de códigos del
idioma en que se escribieron: el checo en Kamenicky, el inglés y el
español en la página 437 de EE. UU. Un archivo escrito en checo y
abierto en inglés o español (o al revés, también tras cambiar el idioma
y reiniciar) muestra sus textos con las letras de la pantalla, con ?
por una letra que la pantalla no tiene; el archivo los guarda como
eran, así que un texto que no cambie se guarda sin cambios. Un texto
que escriba se guarda en la página del archivo, y una letra que esa
página no tiene no se puede escribir en él. Un archivo cuyos textos se
leen igual en ambas páginas (letras simples, por ejemplo) toma la
página del idioma.

Personal > Formulario personal (Ctrl+E) muestra un formulario para su
nombre, dirección, teléfono y correo electrónico. OK guarda lo que
escribió en el bloque Personal Information de Vellic.cfg (el resto del
archivo queda como está) y el formulario lo muestra de nuevo la
próxima vez; Cancelar o Escape no guarda nada. Un campo no puede tener
una llave ni las palabras Display, English, Cesky o Espanol, que
cambiarían los ajustes: OK lo dice entonces bajo los campos y deja el
cursor en ese campo para corregirlo.

Antes de que haya un Vellic.cfg, Datos y ajustes muestra un ejemplo
comentado para rellenar; OK lo escribe como sus ajustes.


12. REINICIAR
-------------

Ayuda > Reiniciar (Ctrl+R) cierra Vellicor y lo inicia de nuevo
enseguida, leyendo otra vez Vellic.cfg y los textos del idioma. Cuando
una hoja tiene cambios sin guardar, pregunta primero, como Salir: Sí
guarda, No reinicia sin guardar, Cancelar vuelve al trabajo. Tras el
reinicio se muestra de nuevo la hoja en la que estaba, vacía (al
principio el libro de caja).


13. LA CALCULADORA
------------------

Utilidades > Calculadora (Ctrl+K) abre una pequeña calculadora. Escriba
el cálculo o pulse sus botones: las cifras, el punto (también vale una
coma), + - * /, % y los paréntesis. Enter o = da el resultado,
Backspace retira el último carácter, Supr (Del) empieza de nuevo y
Escape borra lo escrito; Escape en una calculadora vacía la cierra.

La calculadora cuenta en decimales exactos: 0.1 + 0.2 es 0.30, no una
cifra cercana. La división conserva doce decimales. La multiplicación
y la división van antes que la suma y la resta: 2 + 3 * 4 es 14. El
tanto por ciento funciona como en una calculadora de mesa: 50% es 0.5,
200 * 10% es 20, y un porcentaje sumado o restado se refiere a la
cifra anterior: 200 + 10% es 220, 200 - 10% es 180.

Tras un resultado, un número empieza el siguiente cálculo y un
operador sigue con el resultado. Una división por cero o algo que no
es un cálculo se muestra en rojo encima de la pantalla; el cálculo se
queda, para que Backspace pueda corregirlo.

La memoria: M+ suma a la memoria el resultado del cálculo mostrado,
M- lo resta, MR recupera la memoria y MC la vacía. Una M junto a la
pantalla indica que la memoria tiene una cifra. Las teclas son Alt+P
(M+), Alt+M (M-), Alt+R (MR) y Alt+L (MC).

Abierta mientras el cursor está en una celda de importe (ingreso o
gasto, retirada o depósito, el importe de un vencimiento), la
calculadora dice que Enter pone el resultado en la celda. Enter pone
entonces el resultado, redondeado al céntimo, en esa celda y cierra la
calculadora; deje la fila como siempre para apuntarla. Escape la
cierra sin cambiar la celda.


14. CONSEJOS
------------

Ayuda > Consejos (Ctrl+T) muestra un consejo breve sobre una tecla o
una función de Vellicor. Siguiente (Alt+N o la flecha Derecha) y
Anterior (Alt+P o la flecha Izquierda) recorren los consejos; OK,
Enter o Escape cierran la ventana.

Un consejo se muestra también una vez al iniciar Vellicor. El
interruptor de mostrar consejos al inicio de la ventana (Alt+S) lo
apaga, o lo enciende de nuevo; Vellicor lo guarda como la línea
"Tips at start = no;" en Vellic.cfg, que también puede cambiar en
Datos y ajustes. Un inicio con --script muestra el consejo sólo cuando
esa línea dice yes.

Los consejos vienen de tips.en, tips.cs y tips.es junto a este manual:
texto sencillo, un párrafo por consejo.


15. LA AGENDA
-------------

Personal > Agenda (Ctrl+B) guarda las personas y empresas con las que
trata: nombre, dirección, ciudad, país, teléfono, correo electrónico y
una nota. Se guarda en su archivo de datos, así que guarde el archivo
para conservar las direcciones; la pregunta al salir pregunta por
ellas como por las hojas.

La lista de la izquierda muestra los nombres en orden alfabético.
Escriba en el campo de búsqueda y la lista muestra sólo los nombres
que contienen lo escrito. Arriba y Abajo (PgUp, PgDn) o un clic eligen
una dirección; sus campos se muestran a la derecha.

Añadir (Alt+A) vacía los campos para una dirección nueva; escríbala,
pasando de campo en campo con Tab (Shift+Tab vuelve), y pulse Añadir
otra vez para guardarla. Para cambiar una dirección, elíjala, cambie
sus campos y pulse Cambiar (Alt+H). Eliminar (Alt+D) quita la
dirección elegida. Imprimir (Alt+P) imprime toda la lista. OK o Escape
cierran la ventana.

vellicor-tool export FILE.vcd lista las direcciones como "addresses".


16. LA LINEA DE COMANDOS
------------------------

Utilidades > Línea de comandos (F4) oculta la ventana e inicia su
intérprete de órdenes en el terminal desde el que inició Vellicor.
Escriba exit para volver a Vellicor. Iniciado sin terminal (desde un
menú del escritorio, por ejemplo), Vellicor se lo dice en un aviso y
queda como estaba.


17. CUANDO ALGO SALE MAL
------------------------

Vellicor anota sus problemas en errors.log en la carpeta actual:
archivos que no pudo abrir o guardar, fechas que tuvo que sustituir y
cosas así. Si el programa se para al iniciar con "could not find
language.dat file!", faltan los textos del idioma: inícielo desde la
carpeta que tiene language.dat, o fije VELLICOR_DATA_DIR.


18. BUSCAR APUNTES
------------------

Edición > Buscar (Ctrl+F) busca apuntes en las cuatro hojas, o en una.
Rellene lo que sabe y deje el resto vacío:

  Texto     un trozo de la descripción, en cualquier parte. Las
            mayúsculas y los acentos no cuentan: "cafe" también
            encuentra "CAFÉ", y en checo "zaloha" encuentra "Zaloha"
            escrito con su a larga.
  Importe   450 o 12.50 (también 12,50), o un intervalo: 100..500
            (también 100-500), 100.. (100 y más) o ..500. Sin signo el
            importe es el que muestra la hoja, así que 450 encuentra un
            pago de 450 y también un ingreso de 450; con signo (-450,
            +450, -500..-100) sólo se encuentran pagos o sólo ingresos.
  Fechas    desde y hasta: un día (5.12.2003), un mes (12.2003) o un
            año (2003); desde 2003 hasta 2003 es el año entero.
            Cualquiera puede quedar vacía. Los vencimientos se
            encuentran por su fecha de vencimiento.

El botón junto al campo de texto o Enter busca. El botón bajo él elige
dónde: las cuatro hojas, o sólo el libro de caja, la cuenta bancaria,
los vencimientos o la tarjeta (en español estos botones son Alt+B y
Alt+L, en inglés Alt+S y Alt+A, en checo Alt+H y Alt+V). Tab y
Shift+Tab van de campo en campo y a los resultados.

Los resultados listan cada apunte encontrado con su hoja, fecha,
importe y descripción. Elija uno con Arriba, Abajo, PgUp, PgDn, Home y
End y pulse Enter, o haga doble clic en él, o haga clic y pulse OK: el
diálogo se cierra y la hoja del apunte se muestra en la página del
apunte con el cursor en él (un apunte de la cuenta bancaria en la
ventana de la cuenta bancaria). Escape o Cancelar cierran el diálogo y
no cambian nada. Una fila que aún escribía se apunta antes de buscar,
como antes de guardar.

Edición > Buscar más (Ctrl+G) busca el siguiente apunte de la última
búsqueda tras el cursor: por la hoja, luego por las demás hojas
buscadas, y de vuelta a la primera. Cuando nada coincide, un aviso lo
dice. El diálogo conserva lo que escribió para la siguiente búsqueda.


19. DESCRIPCIONES QUE SE COMPLETAN SOLAS
----------------------------------------

Mientras escribe la descripción de una fila nueva (la fila vacía tras
los apuntes) en el libro de caja, la hoja de la tarjeta o los
vencimientos, Vellicor busca el último apunte anterior de la misma
hoja cuya descripción empieza con lo que ha escrito (las mayúsculas y
los acentos no cuentan) y muestra el resto de esa descripción en gris
tras su texto. Tab o Derecha lo toman: la descripción pasa a ser la de
ese apunte, y su código e importe también se rellenan donde esas
celdas aún están vacías (un importe que escribió se queda). El cursor
se queda en la descripción, para que pueda mirar la fila; el siguiente
Tab o Enter la apunta.

Seguir escribiendo no hace caso de la oferta: cuando ya ninguna
descripción anterior empieza con el texto, el resto gris desaparece y
la fila guarda exactamente lo que escribió. Backspace y dejar la celda
tampoco toman la oferta.


20. DESHACER Y REHACER
----------------------

Edición > Deshacer (Ctrl+Z) retira el último cambio de sus apuntes, y
Edición > Rehacer (Ctrl+U) vuelve a hacer el último cambio que retiró.
Un cambio es lo que hizo una tecla o un clic: una fila apuntada (una
nueva, o un apunte que editó, junto con el movimiento que hizo el
orden), una eliminación, un corte, un pegado, en cualquiera de las
cuatro hojas y en la ventana de la cuenta bancaria, y OK en el
formulario personal (Ctrl+E), cuyo Deshacer devuelve a Vellic.cfg lo
que tenía antes. Deshacer una y otra vez va más atrás, mil cambios y
más; Rehacer avanza de nuevo hasta que hace un cambio nuevo, que
termina lo que se podía rehacer.

Cada Deshacer y Rehacer muestra la hoja del apunte que devolvió (la
cuenta bancaria en su ventana) en la página del apunte, con el cursor
en él; un apunte que Deshacer quitó deja el cursor donde estaba. Una
fila que aún escribe se apunta primero, como antes de guardar, para que
Deshacer la retire y Rehacer la traiga de nuevo (una fila que no puede
apuntarse muestra su aviso, y no se deshace nada). Cuando no hay nada
que deshacer o rehacer, un aviso lo dice.

Deshacer funciona también tras guardar: los apuntes cambian de nuevo,
y Guardar o la pregunta al Salir los conservan. Nuevo y Abrir empiezan
sin nada que deshacer. Lo que cambian Deshacer y Rehacer va al diario
junto a su archivo (vea 8. ARCHIVOS) como cualquier otro cambio, para
que tras un fallo los apuntes vuelvan tal como los dejó el último
Deshacer o Rehacer.


21. EDITAR UNA CELDA, EL RATON Y LAS TECLAS DE LOS MENUS
--------------------------------------------------------

Escribir en una celda a la que acaba de llegar - con Tab, Enter, las
flechas, Home, End o un clic - sustituye su texto, como en otras hojas
de cálculo: para poner un importe nuevo sobre 20.00, vaya a la celda y
escriba el importe nuevo. Para corregir el texto en lugar de escribirlo
de nuevo, pulse Shift+F2 o haga clic en la celda una segunda vez: el
texto se queda, el cursor está tras él y lo que escriba se le añade.
Backspace también conserva el texto y borra su último carácter. Escape
sigue devolviendo a toda la fila lo que tenía antes de que escribiera
en ella.

  Home, End       a la primera o última celda de la fila
  Shift+F2        conservar el texto de la celda, para añadir o corregir
  un clic         en una celda: el cursor va allí
  un segundo clic en la misma celda: como Shift+F2

Un clic en otra fila deja la fila en la que escribió igual que una
tecla que la dejara: la fila se apunta primero y el cursor va a la
celda que pulsó. Si la fila no puede apuntarse (una fecha que no es
fecha, por ejemplo), el aviso le dice por qué y el cursor se queda en
la celda para corregirla. Un clic en el saldo va al importe de al lado.

La rueda del ratón desplaza lo que está bajo el puntero: una hoja o la
ventana de la cuenta bancaria una página por muesca (como PgUp y
PgDn), el texto de ayuda y otros textos tres líneas, y las listas de
archivos y de resultados de búsqueda una línea.

En un menú abierto Arriba y Abajo marcan los elementos, Enter elige el
marcado y la letra roja de un elemento lo elige enseguida (donde dos
elementos comparten una letra, la letra pasa de uno al siguiente y
Enter elige). Izquierda y Derecha abren el menú de al lado; Escape lo
cierra.


22. CODIGOS CON NOMBRE, EL RESUMEN Y LAS ESTADISTICAS
-----------------------------------------------------

Informes > Nombres de códigos (Shift+F5) da nombres a los códigos del
libro de caja y de la tarjeta, como 3 Comida o 9 Sueldo. Escriba el
número del código, Tab, su nombre, y pulse Enter o Añadir (Alt+A);
Tipo (Alt+K) cambia antes el código entre ingreso y gasto. El mismo
número otra vez cambia el nombre del código. Elija un código en la
lista (Arriba, Abajo, un clic) y Eliminar (Alt+D) le quita el nombre;
Imprimir (Alt+P) imprime la lista. Los nombres se guardan en el
archivo de datos con las hojas.

En la columna Código el nombre de un código con nombre aparece en gris
tras su número, hasta donde cabe en la celda. Escriba el principio de
un nombre en lugar de un número: el resto del nombre y su número se
ofrecen en gris, y Tab, Derecha o Enter ponen el número en la celda.

Informes > Resumen (Shift+F9) suma cada código del libro de caja por
mes: el nombre del código, el número de sus apuntes, su total y su
parte de todo el gasto de ese mes en por ciento, y luego una línea de
total para cada mes y una para todos. Escriba el primer y el último
día en los dos campos de Fechas (Tab entre ellos, Enter los aplica; un
campo vacío no tiene límite). El botón de hoja (Alt+S) cambia entre el
libro de caja, la tarjeta y ambos juntos, Mes/año (Alt+M) entre meses
y años. Imprimir (Alt+P) imprime las líneas y Gráfico (Alt+C) muestra
los totales de los códigos como barras.

Informes > Estadísticas (Shift+F10) dibuja la evolución del saldo de la
hoja en la que está como un gráfico: para cada periodo una barra verde
de los ingresos y una barra roja de los gastos, y una línea azul del
saldo. Las teclas de los elementos de Informes eligen el periodo (F9
día, F10 semana, F11 mes, Ctrl+Y año), las de las hojas la hoja (F5
libro de caja, F6 cuenta bancaria, F8 tarjeta, Alt+S ambas), y
Shift+F9 cambia a las barras de los códigos y vuelve. Un gráfico de más
periodos de los que caben muestra los últimos. Imprimir (Alt+P)
imprime las cifras del gráfico, OK o Escape cierran la ventana.

Las mismas cifras salen de vellicor-tool sin el programa:

  vellicor-tool summary FILE.vcd --sheet both --period year
  vellicor-tool summary FILE.vcd --from 2003-01-01 --format csv
  vellicor-tool chart FILE.vcd --period week -o weeks.png
  vellicor-tool chart FILE.vcd --by code -o codes.svg

summary imprime las líneas de la ventana del resumen (text, csv o
json); chart escribe el gráfico de la ventana de estadísticas como una
imagen PNG o, para un nombre que termina en .svg, como un dibujo SVG.
vellicor-tool export lista los nombres como "codes".


23. VENCIMIENTOS QUE SE REPITEN, PAGAR Y CONCILIAR
--------------------------------------------------

Vencimientos que se repiten. Ctrl+F7 en un vencimiento abre su
diálogo:

  Repetir cada  un número y la unidad (Alt+R recorre una vez, días,
                semanas, meses, años)
  Hasta         el último día en que puede vencer; vacío para sin fin
  Pagar en      la hoja a la que va un pago (Alt+P: Libro de caja,
                Cuenta bancaria, Tarjeta de crédito)
  [x] Apuntar en la fecha de vencimiento
                el pago lleva la fecha de vencimiento en vez de hoy

OK (Enter) lo guarda con el apunte; Cancelar (Escape) lo deja como
estaba. Un vencimiento mensual o anual conserva su día: uno del día 31
cae en el último día de los meses más cortos y otra vez en el 31 tras
ellos, y uno del último día de un mes se queda en el último día del
mes. Uno del 29 de febrero cae el 28 de febrero los demás años.

Pagar. Shift+F7 en un vencimiento lo apunta: su importe y descripción
van a la hoja elegida para él, con la fecha de hoy (o la de
vencimiento). La primera vez, el diálogo de arriba pregunta adónde va,
y la respuesta se queda con el apunte. Un vencimiento que se repite
pasa entonces a su siguiente fecha de vencimiento; uno de una sola
vez, o uno pasado su día Hasta, sale de los vencimientos.

Recordatorios. Al iniciar el programa y tras abrir un archivo se
listan los vencimientos que vencen en los próximos 7 días, y los ya
vencidos, si los hay; Alt+F7 los lista en cualquier momento. La línea
"Reminder days = 14;" en Vellic.cfg fija otro número de días. En la
lista, Pagar (o Enter) paga el elegido. El saldo a una fecha muestra lo
que tendrán el libro de caja y la cuenta bancaria el día escrito a su
lado: sus apuntes hasta ese día y cada pago que los vencimientos tienen
hasta él, incluidas las repeticiones y los ya vencidos, cada uno en la
hoja en que se paga (el libro de caja mientras no se elige ninguna).
El informe impreso de los vencimientos termina con las mismas cifras
para el día elegido en último lugar (30 días desde hoy hasta que se
elige uno). La orden vellicor-tool balance NAME.vcd --until 2004-03-31
también las imprime.

Conciliar la cuenta bancaria. En la ventana de la cuenta bancaria,
Shift+F6 marca el apunte bajo el cursor como casado (su celda de
número se vuelve verde) o quita la marca: casado quiere decir que el
extracto del banco lo muestra. Ctrl+F6 abre Conciliar: escriba la
fecha de cierre del extracto y su saldo; el diálogo muestra el total
de los apuntes casados hasta esa fecha y la diferencia. Cuando la
diferencia es 0, OK marca esos apuntes como conciliados (su celda de
número se vuelve cian); si no, la diferencia sigue a la vista hasta
que las marcas o las cifras sean correctas. Las marcas de casado, las
de conciliado y las reglas de repetición se guardan con el archivo de
datos.
