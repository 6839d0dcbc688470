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
